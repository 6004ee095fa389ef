/*
 * Keeps accounts, player states, pits, battle reports, chat, feedback, used gift codes and meta
 * values in one SQLite file. Each query method builds a Stmt, which takes a prepared statement
 * cached per SQL text in m_statements, binds arguments in order, steps it, and resets it when it
 * goes out of scope. transact runs a caller's work inside BEGIN IMMEDIATE under m_mutex and
 * commits only if the work returned true and no statement failed; any Stmt failure sets m_failed
 * and so forces a rollback. loadPlayer and savePlayer share m_stored, the last text per uid in the
 * current transaction, so unchanged states are not written again.
 */
#include "PlayerStore.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace localserver {

namespace {

// sqlite3_exec runs all these statements in turn; IF NOT EXISTS lets open run them on an existing
// database without touching its data.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS accounts(uid INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE NOT NULL,"
    " auth_key TEXT NOT NULL DEFAULT '', auth_time INTEGER NOT NULL DEFAULT 0, bot INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS players(uid INTEGER PRIMARY KEY, state TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS pits(page INTEGER, pos INTEGER, owner INTEGER NOT NULL, since INTEGER NOT NULL,"
    " PRIMARY KEY(page, pos));"
    "CREATE TABLE IF NOT EXISTS battles(id INTEGER PRIMARY KEY AUTOINCREMENT, attacker INTEGER, defender INTEGER,"
    " time INTEGER, report TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS chat(id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT, uid INTEGER, name TEXT,"
    " content TEXT, time INTEGER);"
    "CREATE TABLE IF NOT EXISTS feedback(id INTEGER PRIMARY KEY AUTOINCREMENT, sid INTEGER, openid TEXT,"
    " content TEXT, time INTEGER);"
    "CREATE TABLE IF NOT EXISTS gift_used(uid INTEGER, code TEXT, PRIMARY KEY(uid, code));"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// Compact text, so the same state always serializes to the same string, which savePlayer compares.
std::string compactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

}  // namespace

// One statement, prepared once per store and reset after each use (a
// statement still in use when the same text is asked for again is
// prepared anew); a failure marks the store's transaction failed.
class PlayerStore::Stmt {
public:
    // There are three cases. A cached, idle statement is taken and marked in use. A text not yet
    // cached is prepared and becomes the cache entry. A text whose cached statement is busy (a
    // nested Stmt with the same SQL) gets a fresh statement while m_cached stays null, so the
    // destructor finalizes it instead of returning it. A failed prepare leaves m_stmt null, and
    // bind, row and run then only report failure.
    Stmt(PlayerStore& store, const char* sql) : m_store(store) {
        auto it = store.m_statements.find(sql);
        if (it != store.m_statements.end() && !it->second.inUse) {
            m_cached = &it->second;
        } else if (sqlite3_prepare_v2(store.m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            fail();
            return;
        } else if (it == store.m_statements.end()) {
            m_cached = &store.m_statements[sql];
            m_cached->stmt = m_stmt;
        }
        if (m_cached) {
            m_cached->inUse = true;
            m_stmt = m_cached->stmt;
        }
    }
    ~Stmt() {
        if (!m_cached) {
            sqlite3_finalize(m_stmt);
            return;
        }
        // Reset and cleared bindings return the cached statement to a clean state for its next
        // user.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_cached->inUse = false;
    }
    Stmt& bind(long long v) {
        // Parameters are numbered by call order starting at 1, so the bind calls must follow the
        // order of the placeholders.
        if (m_stmt && sqlite3_bind_int64(m_stmt, ++m_index, v) != SQLITE_OK) fail();
        return *this;
    }
    Stmt& bind(const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may die before the
        // statement runs.
        if (m_stmt && sqlite3_bind_text(m_stmt, ++m_index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) !=
                          SQLITE_OK)
            fail();
        return *this;
    }
    // True while a row is there.
    bool row() {
        if (!m_stmt) return false;
        int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        // SQLITE_DONE ends the rows without error; any other code, such as SQLITE_BUSY after the
        // busy timeout, marks both this statement and the store failed.
        if (rc != SQLITE_DONE) fail();
        return false;
    }
    // Runs a statement that returns no row; false on failure.
    bool run() {
        // Steps once only: for a statement that returns rows, only the first is produced, and the
        // rest are dropped by the reset in the destructor.
        row();
        return m_stmt && !m_failed;
    }
    long long integer(int col) { return sqlite3_column_int64(m_stmt, col); }
    std::string text(int col) {
        const unsigned char* t = sqlite3_column_text(m_stmt, col);
        // A NULL column gives a null pointer and so an empty string; the byte count keeps any
        // embedded NUL.
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(m_stmt, col)) : std::string();
    }

private:
    void fail() {
        std::fprintf(stderr, "localserver: database: %s\n", sqlite3_errmsg(m_store.m_db));
        m_failed = true;
        // Setting the store's flag is what makes a running transact roll back after its callback
        // returns.
        m_store.m_failed = true;
    }
    PlayerStore& m_store;
    Prepared* m_cached = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    int m_index = 0;
    bool m_failed = false;
};

PlayerStore::~PlayerStore() { close(); }

bool PlayerStore::open(const std::string& path, std::string& error) {
    close();
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        error = "cannot open the database " + path + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory");
        close();
        return false;
    }
    // Waits up to 5000 ms on a locked database before a statement fails with SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 5000);
    // WAL with synchronous FULL makes each commit durable once it returns. On failure the
    // connection is closed again, so m_db is null and no half-prepared database stays open.
    if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=FULL;") || !exec(kSchema)) {
        error = "cannot prepare the database " + path + ": " + sqlite3_errmsg(m_db);
        close();
        return false;
    }
    return true;
}

void PlayerStore::close() {
    // Cached statements are finalized before sqlite3_close, which fails with SQLITE_BUSY while any
    // remain.
    for (auto& entry : m_statements) sqlite3_finalize(entry.second.stmt);
    m_statements.clear();
    m_parsed.clear();
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

bool PlayerStore::exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) std::fprintf(stderr, "localserver: database: %s\n", message ? message : "error");
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool PlayerStore::transact(const std::function<bool()>& fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // BEGIN IMMEDIATE takes the write lock at once, so no other writer can slip in between the
    // callback's reads and writes; without a database or the lock, fn never runs.
    if (!m_db || !Stmt(*this, "BEGIN IMMEDIATE").run()) return false;
    // Cleared after BEGIN so a failure from an earlier call cannot doom this one. m_stored is
    // cleared so savePlayer compares only with texts seen inside this transaction, not with ones a
    // rollback undid.
    m_failed = false;
    m_stored.clear();
    bool ok = false;
    try {
        ok = fn() && !m_failed;
    } catch (const std::exception& e) {
        // A request that throws is refused like one that fails: nothing of it stays.
        std::fprintf(stderr, "localserver: request failed: %s\n", e.what());
    }
    // A failed COMMIT also falls through to ROLLBACK, so the caller sees false and nothing of the
    // work stays.
    if (ok && Stmt(*this, "COMMIT").run()) return true;
    Stmt(*this, "ROLLBACK").run();
    return false;
}

bool PlayerStore::accountByName(const std::string& name, Account& out) {
    Stmt s(*this, "SELECT uid, auth_key, auth_time, bot FROM accounts WHERE name = ?");
    if (!s.bind(name).row()) return false;
    out = Account{static_cast<int>(s.integer(0)), name, s.text(1), static_cast<unsigned long long>(s.integer(2)),
                  s.integer(3) != 0};
    return true;
}

bool PlayerStore::accountByUid(int uid, Account& out) {
    Stmt s(*this, "SELECT name, auth_key, auth_time, bot FROM accounts WHERE uid = ?");
    if (!s.bind(uid).row()) return false;
    out = Account{uid, s.text(0), s.text(1), static_cast<unsigned long long>(s.integer(2)), s.integer(3) != 0};
    return true;
}

int PlayerStore::createAccount(const std::string& name, bool bot) {
    Stmt s(*this, "INSERT INTO accounts(name, bot) VALUES(?, ?)");
    // name is UNIQUE, so a duplicate name fails the insert, returns 0 and marks the store failed,
    // which rolls back an enclosing transaction.
    if (!s.bind(name).bind(bot ? 1 : 0).run()) return 0;
    return static_cast<int>(sqlite3_last_insert_rowid(m_db));
}

bool PlayerStore::setAuth(int uid, const std::string& key, unsigned long long time) {
    return Stmt(*this, "UPDATE accounts SET auth_key = ?, auth_time = ? WHERE uid = ?")
        .bind(key)
        .bind(static_cast<long long>(time))
        .bind(uid)
        .run();
}

std::vector<int> PlayerStore::botUids() {
    std::vector<int> uids;
    Stmt s(*this, "SELECT uid FROM accounts WHERE bot = 1 ORDER BY uid");
    while (s.row()) uids.push_back(static_cast<int>(s.integer(0)));
    return uids;
}

bool PlayerStore::loadPlayer(int uid, Json::Value& state) {
    Stmt s(*this, "SELECT state FROM players WHERE uid = ?");
    if (!s.bind(uid).row()) return false;
    // The text is recorded in m_stored before parsing, so savePlayer can skip writing a state that
    // serializes back to the same text.
    const std::string& text = m_stored[uid] = s.text(0);
    // Most requests find the text they read last time: its parse is copied.
    if (m_parsed.size() > 1024) m_parsed.clear();
    auto& parsed = m_parsed[uid];
    // When the cached text differs, the text is parsed again; a parse error or a non-object drops
    // the entry and reports no player.
    if (parsed.first != text) {
        if (!m_reader) m_reader.reset(Json::CharReaderBuilder().newCharReader());
        parsed.second = Json::Value();
        if (!m_reader->parse(text.data(), text.data() + text.size(), &parsed.second, nullptr) ||
            !parsed.second.isObject()) {
            m_parsed.erase(uid);
            return false;
        }
        parsed.first = text;
    }
    state = parsed.second;
    return true;
}

bool PlayerStore::savePlayer(int uid, const Json::Value& state) {
    std::string text = compactJson(state);
    auto stored = m_stored.find(uid);
    // When the state serializes to exactly the text last read or written for this uid in this
    // transaction, the write is skipped.
    if (stored != m_stored.end() && stored->second == text) return true;
    if (!Stmt(*this, "INSERT OR REPLACE INTO players(uid, state) VALUES(?, ?)").bind(uid).bind(text).run()) return false;
    m_stored[uid] = std::move(text);
    return true;
}

std::vector<Pit> PlayerStore::pits(int page) {
    std::vector<Pit> out;
    Stmt s(*this, "SELECT pos, owner, since FROM pits WHERE page = ? ORDER BY pos");
    s.bind(page);
    while (s.row()) out.push_back(Pit{page, static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)), s.integer(2)});
    return out;
}

bool PlayerStore::pit(int page, int pos, Pit& out) {
    Stmt s(*this, "SELECT owner, since FROM pits WHERE page = ? AND pos = ?");
    // out is filled before the query, so a missing pit comes back as owner -1 and since 0, along
    // with false.
    out = Pit{page, pos, -1, 0};
    if (!s.bind(page).bind(pos).row()) return false;
    out.owner = static_cast<int>(s.integer(0));
    out.since = s.integer(1);
    return true;
}

bool PlayerStore::setPit(const Pit& pit) {
    return Stmt(*this, "INSERT OR REPLACE INTO pits(page, pos, owner, since) VALUES(?, ?, ?, ?)")
        .bind(pit.page)
        .bind(pit.pos)
        .bind(pit.owner)
        .bind(pit.since)
        .run();
}

std::vector<Pit> PlayerStore::heldPits() {
    std::vector<Pit> out;
    Stmt s(*this, "SELECT page, pos, owner, since FROM pits WHERE owner > 0 ORDER BY page, pos");
    while (s.row())
        out.push_back(Pit{static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)),
                          static_cast<int>(s.integer(2)), s.integer(3)});
    return out;
}

long long PlayerStore::addBattle(int attacker, int defender, long long time, const std::string& report) {
    Stmt s(*this, "INSERT INTO battles(attacker, defender, time, report) VALUES(?, ?, ?, ?)");
    if (!s.bind(attacker).bind(defender).bind(time).bind(report).run()) return 0;
    return sqlite3_last_insert_rowid(m_db);
}

bool PlayerStore::battle(long long id, std::string& report) {
    Stmt s(*this, "SELECT report FROM battles WHERE id = ?");
    if (!s.bind(id).row()) return false;
    report = s.text(0);
    return true;
}

std::vector<StoredBattle> PlayerStore::battlesOf(int uid, int limit) {
    std::vector<StoredBattle> out;
    Stmt s(*this,
           "SELECT id, attacker, defender, time, json_extract(report, '$.success') FROM battles"
           " WHERE attacker = ? OR defender = ? ORDER BY id DESC LIMIT ?");
    s.bind(uid).bind(uid).bind(limit);
    while (s.row()) {
        StoredBattle b;
        b.id = s.integer(0);
        b.attacker = static_cast<int>(s.integer(1));
        b.defender = static_cast<int>(s.integer(2));
        b.time = s.integer(3);
        b.attackerWon = s.integer(4) == 1;
        out.push_back(b);
    }
    return out;
}

bool PlayerStore::addChat(const std::string& channel, int uid, const std::string& name, const std::string& content,
                          long long time) {
    return Stmt(*this, "INSERT INTO chat(channel, uid, name, content, time) VALUES(?, ?, ?, ?, ?)")
        .bind(channel)
        .bind(uid)
        .bind(name)
        .bind(content)
        .bind(time)
        .run();
}

std::vector<ChatLine> PlayerStore::chatAfter(long long afterId, int limit) {
    std::vector<ChatLine> out;
    // Pages forward by id: passing the last id seen returns up to limit lines after it, oldest
    // first.
    Stmt s(*this, "SELECT id, channel, uid, name, content, time FROM chat WHERE id > ? ORDER BY id LIMIT ?");
    s.bind(afterId).bind(limit);
    while (s.row())
        out.push_back(ChatLine{s.integer(0), s.text(1), static_cast<int>(s.integer(2)), s.text(3), s.text(4),
                               s.integer(5)});
    return out;
}

bool PlayerStore::addFeedback(int sid, const std::string& openid, const std::string& content, long long time) {
    return Stmt(*this, "INSERT INTO feedback(sid, openid, content, time) VALUES(?, ?, ?, ?)")
        .bind(sid)
        .bind(openid)
        .bind(content)
        .bind(time)
        .run();
}

bool PlayerStore::markGiftUsed(int uid, const std::string& code) {
    Stmt s(*this, "INSERT OR IGNORE INTO gift_used(uid, code) VALUES(?, ?)");
    // INSERT OR IGNORE adds no row for a code this uid already used, so sqlite3_changes is 0 and
    // the call returns false; only the first redemption of a (uid, code) pair returns true.
    return s.bind(uid).bind(code).run() && sqlite3_changes(m_db) == 1;
}

std::string PlayerStore::meta(const std::string& key) {
    Stmt s(*this, "SELECT value FROM meta WHERE key = ?");
    return s.bind(key).row() ? s.text(0) : std::string();
}

bool PlayerStore::setMeta(const std::string& key, const std::string& value) {
    return Stmt(*this, "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)").bind(key).bind(value).run();
}

int PlayerStore::countRows(const std::string& table) {
    // The table name goes into the SQL text itself, so only these known names are accepted; any
    // other returns -1.
    static const char* const kTables[] = {"accounts", "players", "pits", "battles", "chat", "feedback", "gift_used"};
    for (const char* known : kTables) {
        if (table != known) continue;
        // Takes m_mutex itself, so it must not be called from inside a transact callback, which
        // already holds that non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        Stmt s(*this, (std::string("SELECT COUNT(*) FROM ") + known).c_str());
        return s.row() ? static_cast<int>(s.integer(0)) : 0;
    }
    return -1;
}

}  // namespace localserver
