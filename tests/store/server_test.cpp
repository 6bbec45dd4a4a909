// What only a served data file has: a lock held on the server, a lost
// connection, a commit whose answer never came, texts the server refuses,
// notifications of changes, and a data file that stays empty.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "data/data_folder.h"
#include "data/tables.h"
#include "store/backend_test.h"
#include "store/postgres/change_listener.h"
#include "store/postgres/commit_loss.h"
#include "store/store_support.h"
#include "store/transaction.h"

namespace plorix::data {
namespace {

using test::openOrCreate;

// Another station's writer, on a thread (and so a connection) of its own:
// it opens the table at once, and once told to begin holds its transaction
// (having waited up to 5 s for the writers' lock) until it ends.
class OtherWriter {
public:
    OtherWriter() : thread_([this] { run(); }) { opened_.get_future().wait(); }
    ~OtherWriter() { end(); }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    void go() {  // returns at once: it queues for the lock
        if (!told_) go_.set_value();
        told_ = true;
    }
    void begin() {  // returns once it holds the lock
        go();
        begun_.get_future().wait();
    }
    void end() {
        go();
        if (!thread_.joinable()) return;
        done_.set_value();
        thread_.join();
    }

private:
    void run() {
        store::Table table(Categories::schema());
        const bool ready = table.open() == store::kNoError;
        opened_.set_value();
        go_.get_future().wait();
        store::LockWait patient(table, 5000);
        const bool writing = ready && table.begin() == store::kNoError;
        begun_.set_value();
        done_.get_future().wait();
        if (writing) table.rollback();
    }

    std::promise<void> opened_, go_, begun_, done_;
    bool told_ = false;
    std::thread thread_;  // last: it starts once the promises exist
};

class ServerStoreTest : public test::BackendTest {
protected:
    void SetUp() override { ASSERT_EQ(openOrCreate(categories), store::kNoError); }

    int add(const char* name) {
        categories.rec<Categories>().CATEGORY = name;
        return categories.add();
    }
    std::string count(const std::string& where = "") {
        return plorix::test::queryServer(server, "SELECT count(*) FROM \"Categories\"" + where);
    }
    // Ends this test's connections from another one, as an administrator
    // or a restarted server would.
    void dropConnections() {
        plorix::test::queryServer(server,
                                  "SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity"
                                  " WHERE application_name = left('plorix:" +
                                      server.schema + "', 63)");
    }
    static bool lostConnection(const store::ErrorState& error) { return store::connectionLost(error); }

    store::Table categories{Categories::schema()};
};
PLORIX_ON_THE_SERVER(ServerStoreTest);

TEST_P(ServerStoreTest, AWriterWaitsTwoSecondsForAnotherWritersTransactionThenGets32) {
    OtherWriter other;
    other.begin();
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(categories.begin(), store::kFileLocked);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GE(waited, 1.8);
    EXPECT_LT(waited, 3.5);
    // A shorter wait asked for is honoured; an add outside a transaction
    // queues the same way.
    {
        store::LockWait shortWait(categories, 200);
        started = std::chrono::steady_clock::now();
        EXPECT_EQ(add("Queued"), store::kFileLocked);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0);
    }
    other.end();
    EXPECT_EQ(add("Queued"), store::kNoError);
}

TEST_P(ServerStoreTest, ALostConnectionIsReportedOnceAndTheNextOperationConnectsAgain) {
    ASSERT_EQ(add("Home"), store::kNoError);
    dropConnections();
    EXPECT_EQ(categories.records(), -1);
    EXPECT_TRUE(lostConnection(categories.error())) << categories.error().driverText;
    EXPECT_EQ(categories.records(), 1);
    ASSERT_EQ(add("Work"), store::kNoError);  // its statements are prepared again

    // Inside a transaction every level fails until the outermost one ends;
    // nothing of it was written.
    ASSERT_EQ(categories.begin(), store::kNoError);
    ASSERT_EQ(add("Lost"), store::kNoError);
    dropConnections();
    EXPECT_EQ(add("Lost too"), store::kFileSystemError);
    EXPECT_TRUE(lostConnection(categories.error())) << categories.error().driverText;
    EXPECT_EQ(categories.commit(), store::kFileSystemError);
    EXPECT_TRUE(lostConnection(categories.error())) << categories.error().driverText;
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(add("After"), store::kNoError);
    EXPECT_EQ(count(), "3");

    // Lost inside an inner level: undoing that level does not connect
    // again behind the outer one, which fails in turn.
    ASSERT_EQ(categories.begin(), store::kNoError);
    ASSERT_EQ(categories.begin(), store::kNoError);
    dropConnections();
    categories.rollback();
    EXPECT_EQ(add("Outer"), store::kFileSystemError);
    EXPECT_TRUE(lostConnection(categories.error())) << categories.error().driverText;
    EXPECT_EQ(categories.commit(), store::kFileSystemError);
    EXPECT_EQ(count(), "3");
}

// Connecting again while another station writes: a ready schema is used at
// once; one that must be made first waits for the writer as long as any
// operation would (32), and the session left without it is not used.
TEST_P(ServerStoreTest, AReconnectWaitsForAnotherWriterOnlyWhenTheSchemaMustBeMade) {
    ASSERT_EQ(add("Home"), store::kNoError);
    OtherWriter other;
    other.begin();
    const auto dropIdleConnection = [&] {
        plorix::test::queryServer(
            server,
            "SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity WHERE state = 'idle'"
            " AND application_name = left('plorix:" +
                server.schema + "', 63)");
        EXPECT_EQ(categories.records(), -1);
    };
    dropIdleConnection();
    EXPECT_EQ(categories.records(), 1) << categories.error().describe();
    plorix::test::queryServer(server, "DROP TABLE plorix_writes");
    dropIdleConnection();
    EXPECT_EQ(categories.records(), -1);
    EXPECT_EQ(categories.errorCode(), store::kFileLocked) << categories.error().describe();
    other.end();
    EXPECT_EQ(categories.records(), 1) << categories.error().describe();
}

TEST_P(ServerStoreTest, ACommitWhoseAnswerWasLostIsLookedUpBeforeTheAnswer) {
    {
        store::Transaction transaction(categories);
        ASSERT_TRUE(transaction.ok());
        ASSERT_EQ(add("Committed"), store::kNoError);
        store::loseNextCommit(store::CommitLoss::Unanswered);
        EXPECT_EQ(transaction.commit(), store::kNoError);  // the server has it: the caller must not retry
    }
    EXPECT_EQ(count(" WHERE \"CATEGORY\" = 'Committed'"), "1");
    {
        store::Transaction transaction(categories);
        ASSERT_TRUE(transaction.ok());
        ASSERT_EQ(add("Never sent"), store::kNoError);
        store::loseNextCommit(store::CommitLoss::Unsent);
        EXPECT_EQ(transaction.commit(), store::kFileSystemError);
        EXPECT_TRUE(lostConnection(transaction.error())) << transaction.error().driverText;
    }
    EXPECT_EQ(count(" WHERE \"CATEGORY\" = 'Never sent'"), "0");
    EXPECT_EQ(add("Next"), store::kNoError);
    EXPECT_EQ(count(), "2");
}

// Another station waiting to write takes the writers' lock the moment the
// lost commit ends: the lookup must not wait for that station's work.
TEST_P(ServerStoreTest, ALostCommitIsLookedUpWhileTheNextWriterHoldsTheLock) {
    OtherWriter other;
    {
        store::Transaction transaction(categories);
        ASSERT_TRUE(transaction.ok());
        ASSERT_EQ(add("Committed"), store::kNoError);
        other.go();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // it queues for the lock
        store::loseNextCommit(store::CommitLoss::Unanswered);
        EXPECT_EQ(transaction.commit(), store::kNoError) << transaction.error().describe();
    }
    other.end();
    EXPECT_EQ(count(), "1");
}

TEST_P(ServerStoreTest, ATextThatIsNotUtf8IsRefusedAndTheTransactionGoesOn) {
    ASSERT_EQ(categories.begin(), store::kNoError);
    ASSERT_EQ(add("Before"), store::kNoError);
    EXPECT_EQ(add("Caf\xE9"), store::kFileSystemError);
    EXPECT_EQ(categories.error().driverText, "text is not valid UTF-8");
    ASSERT_EQ(add("Caf\xC3\xA9"), store::kNoError);
    ASSERT_EQ(categories.get(0), store::kNoError);
    categories.rec<Categories>().CATEGORY = "\xFF";
    EXPECT_EQ(categories.put(), store::kFileSystemError);
    EXPECT_EQ(categories.commit(), store::kNoError);
    EXPECT_EQ(count(), "2");
}

TEST_P(ServerStoreTest, EveryCommitThatWroteNotifiesWithTheWritersProcess) {
    plorix::test::ServerListener listener(server, store::postgres::changeChannel(server.schema));
    ASSERT_EQ(add("Home"), store::kNoError);
    ASSERT_EQ(categories.begin(), store::kNoError);
    ASSERT_EQ(categories.records(), 1);
    ASSERT_EQ(categories.commit(), store::kNoError);  // read only: nothing to tell
    EXPECT_EQ(listener.payloads(300), std::vector<std::string>{std::to_string(getpid())});
    // The server cuts channel names to 63 bytes: long schemas alike in
    // their first 48 characters must not share one.
    const std::string prefix(50, 's');
    const std::string one = store::postgres::changeChannel(prefix + "_one");
    EXPECT_LE(one.size(), 63u);
    EXPECT_NE(one, store::postgres::changeChannel(prefix + "_two"));
}

TEST_P(ServerStoreTest, AServedFileIsNeverANewEmptyFileAndTakesTablesWhileItsSchemaIsOurs) {
    EXPECT_TRUE(store::servedFrom("px97.tps"));  // found whatever its letter case, as a file is
    dir.write(std::string(kDataFileName), "");
    EXPECT_FALSE(emptyFileInNewFolder(categories));
    EXPECT_TRUE(mayAddTableTo(categories));
    // Tables none of which are ours: another program's schema.
    plorix::test::queryServer(server, "DELETE FROM plorix_catalogue; CREATE TABLE \"foreign\" (x integer)");
    EXPECT_FALSE(mayAddTableTo(categories));
}

// The server keeps nothing of an inner transaction once one of its writes
// failed: committing it answers 90 and undoes it, the outer one reads on,
// and a commit left with nothing written tells no one.
TEST_P(ServerStoreTest, AnInnerTransactionCommittedAfterAFailedWriteIsUndoneAndNothingIsNotified) {
    store::Table todo(Todo::schema());
    ASSERT_EQ(openOrCreate(todo), store::kNoError);
    plorix::test::queryServer(server, "DROP TABLE \"ToDo\"");
    plorix::test::ServerListener listener(server, store::postgres::changeChannel(server.schema));
    {
        store::Transaction outer(categories);
        {
            store::Transaction inner(categories);
            ASSERT_EQ(add("Undone"), store::kNoError);
            ASSERT_EQ(todo.add(), store::kFileSystemError);
            EXPECT_EQ(add("Refused"), store::kFileSystemError);
            EXPECT_EQ(inner.commit(), store::kFileSystemError);
        }
        EXPECT_EQ(categories.records(), 0);
        ASSERT_EQ(outer.commit(), store::kNoError);
    }
    // A duplicate skipped outside a transaction writes nothing either.
    ASSERT_EQ(add("Home"), store::kNoError);
    EXPECT_EQ(add("HOME"), store::kDuplicateKey);
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(listener.payloads(300), std::vector<std::string>{std::to_string(getpid())});
}

// libpq quotes the URL, or the token it could not read, in its messages.
TEST_P(ServerStoreTest, APasswordInTheUrlNeverShowsInAnError) {
    for (const std::string url :
         {"postgresql://plorix:Se%63ret@[::1/plorix", "postgresql://plorix:Se%zzcret@/plorix",
          "postgresql://plorix@[::1/plorix?password=Secret"}) {
        store::serveFile(std::string(kDataFileName), {url, server.schema});
        store::Table table(Categories::schema());
        EXPECT_EQ(table.open(), store::kFileSystemError) << url;
        EXPECT_TRUE(lostConnection(table.error())) << table.error().driverText;
        EXPECT_NE(table.error().driverText.find("****"), std::string::npos) << table.error().driverText;
        EXPECT_EQ(table.error().describe().find("ecret"), std::string::npos) << table.error().describe();
    }
    EXPECT_EQ(store::hidePassword("postgresql://me:a%2Fb@host/db?sslmode=require&password=c%20d",
                                  "postgresql://me:a%2Fb@host/db?sslmode=require&password=c%20d"),
              "postgresql://me:****@host/db?sslmode=require&password=****");
    EXPECT_EQ(store::hidePassword("token \"a/b\" and \"c d\"", "postgresql://me:a%2Fb@h/db?password=c%20d"),
              "token \"****\" and \"****\"");
}

}  // namespace
}  // namespace plorix::data
