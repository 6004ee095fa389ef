#pragma once
// The local server's persistent state in one SQLite database (WAL mode,
// full sync): accounts with their login keys, one JSON document of player
// state per account, the gold-mine pits, stored battle reports, chat
// lines, feedback and used gift codes.
//
// Every request runs inside one transaction (transact): it commits when
// the request succeeds and rolls back otherwise, so an answered change is
// on disk and a refused or failed request leaves nothing behind. A kill at
// any moment loses at most the request that was not yet answered.
//
// Threads: any thread; transact() serialises the requests on one mutex and
// the statement methods (countRows aside) are only valid inside a
// transaction's function. Statements are prepared once and kept.

#include <json/reader.h>
#include <json/value.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace localserver {

struct Pit {
    int page = 0;
    int pos = 0;
    int owner = -1;  // account uid; -1 = free
    long long since = 0;
};

// One stored chat line.
struct ChatLine {
    long long id = 0;
    std::string channel;  // "world", "legion", "headline"
    int uid = 0;
    std::string name;
    std::string content;
    long long time = 0;
};

// One stored battle, as the news lists it.
struct StoredBattle {
    long long id = 0;
    int attacker = 0;
    int defender = 0;
    long long time = 0;
    bool attackerWon = false;
};

struct Account {
    int uid = 0;
    std::string name;
    std::string authKey;
    unsigned long long authTime = 0;
    bool bot = false;
};

class PlayerStore {
public:
    PlayerStore() = default;
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    // Opens (creating when missing) the database file. False with a reason.
    bool open(const std::string& path, std::string& error);
    void close();

    // Runs fn in one transaction. fn answers true to commit, false to roll
    // back; a database error also rolls back and answers false.
    bool transact(const std::function<bool()>& fn);

    // --- inside a transaction ---
    bool accountByName(const std::string& name, Account& out);
    bool accountByUid(int uid, Account& out);
    // A new account; its uid, or 0 on failure.
    int createAccount(const std::string& name, bool bot);
    bool setAuth(int uid, const std::string& key, unsigned long long time);
    std::vector<int> botUids();

    bool loadPlayer(int uid, Json::Value& state);
    // Stores the state; a state the transaction read and did not change
    // is not written again (a request that changes nothing costs no sync).
    bool savePlayer(int uid, const Json::Value& state);

    std::vector<Pit> pits(int page);
    bool pit(int page, int pos, Pit& out);
    bool setPit(const Pit& pit);
    // Pits held by accounts, all pages.
    std::vector<Pit> heldPits();

    // Stores a report; its id (0 on failure).
    long long addBattle(int attacker, int defender, long long time, const std::string& report);
    bool battle(long long id, std::string& report);
    // The battles an account fought (either side), newest first, at most
    // limit.
    std::vector<StoredBattle> battlesOf(int uid, int limit);

    bool addChat(const std::string& channel, int uid, const std::string& name, const std::string& content,
                 long long time);
    // Lines stored after the line afterId, oldest first, at most limit.
    std::vector<ChatLine> chatAfter(long long afterId, int limit);
    bool addFeedback(int sid, const std::string& openid, const std::string& content, long long time);
    // True when newly marked; false when the account used the code before.
    bool markGiftUsed(int uid, const std::string& code);

    std::string meta(const std::string& key);
    bool setMeta(const std::string& key, const std::string& value);

    // Number of rows of a table of this store (tests and the log); outside
    // a transaction, any thread.
    int countRows(const std::string& table);

private:
    class Stmt;
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    bool exec(const char* sql);

    sqlite3* m_db = nullptr;
    std::mutex m_mutex;
    bool m_failed = false;  // a statement failed inside the current transaction
    std::map<int, std::string> m_stored;   // player states as stored, read or written in the current transaction
    std::map<std::string, Prepared> m_statements;   // by their text
    std::map<int, std::pair<std::string, Json::Value>> m_parsed;   // the last state text read per account, parsed
    std::unique_ptr<Json::CharReader> m_reader;
};

}  // namespace localserver
