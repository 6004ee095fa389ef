// What the server reads from clients (form bodies, numbers, arguments),
// the replies it packs, and the battles it decides, read back by the
// client's report parser.
#include <gtest/gtest.h>
#include <json/writer.h>
#include <zlib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BattleEngine.h"
#include "FormCodec.h"
#include "SampleTables.h"
#include "data/battle/BattleReport.h"
#include "core/json/CSJsonDictionary.h"
#include "core/codec/FormEncode.h"
#include "test_support.h"

using namespace localserver;

// Each case is one body given to parseForm. An accepted body must decode the named field, so
// "x+y%26z" becomes "x y&z" (plus is a space, %26 an ampersand). A refused body must leave a
// non-empty reason in error.
TEST(ServerForm, BodiesAreReadOrRefusedWithAReason) {
    struct Case {
        const char* body;
        bool ok;
        const char* field;  // a field and its decoded value when ok
        const char* value;
    };
    const Case cases[] = {
        {"a=1&b=x+y%26z", true, "b", "x y&z"},
        {"a=", true, "a", ""},
        {"a=%4", false, "", ""},          // escape cut short at the end
        {"a=%zz", false, "", ""},
        {"a=1&a=2", false, "", ""},       // repeated name
        {"=1", false, "", ""},
        {"a=1&&b=2", false, "", ""},      // a field without "="
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // Fresh per case, so no field or reason from an earlier body carries over.
        std::map<std::string, std::string> fields;
        std::string error;
        EXPECT_EQ(parseForm(c.body, fields, error), c.ok) << c.body;
        if (c.ok) {
            EXPECT_EQ(fields[c.field], c.value) << c.body;
        } else {
            EXPECT_FALSE(error.empty()) << c.body;
        }
    }
}

// parseDecimal(text, min, max, out) takes only plain decimal digits inside [min, max]. "-5" is
// refused against 0..2147483647 but accepted against -10..10, so the range decides as much as the
// spelling.
TEST(ServerForm, NumbersHaveOneSpelling) {
    long long v = 0;
    // The upper bound is accepted inclusively. One past it, "2147483648", is refused below.
    EXPECT_TRUE(parseDecimal("2147483647", 0, 2147483647LL, v));
    EXPECT_EQ(v, 2147483647LL);
    EXPECT_TRUE(parseDecimal("-5", -10, 10, v));
    // The twenty nines overflow long long, so the parse must refuse rather than wrap.
    for (const char* bad : {"", "-", "007", "1e3", " 1", "2147483648", "99999999999999999999", "-5"})
        EXPECT_FALSE(parseDecimal(bad, 0, 2147483647LL, v)) << bad;
}

// The first ten hex digits of the MD5 of "<secret>|||<uid>---<time>", as
// worked out apart from the code.
TEST(ServerForm, SignatureCoversTheSecretTheUserAndTheTime) {
    // Each call changes one input of ("s", 7, 100). Four different results show that the secret,
    // the uid and the time all enter the hash.
    EXPECT_EQ("f64e93655e", requestSignature("s", 7, 100));
    EXPECT_EQ("d7569719f4", requestSignature("s", 8, 100));
    EXPECT_EQ("a225be7131", requestSignature("t", 7, 100));
    EXPECT_EQ("ebd76b9f48", requestSignature("s", 7, 101));
}

TEST(ServerForm, SignedRequestTakesExactlyTheTenFieldsOfTheClientsBody) {
    // args travels form-encoded, the way the client puts the JSON text into its body.
    const std::string args = formEncode("{\n  \"id\" : 3\n}");
    const std::string good = "seq=1&uid=7&openid=o&act=get&auth_key=k&auth_time=9&mod=mine&args=" + args +
                             "&sig=f64e93655e&stime=100";
    SignedRequest r;
    std::string error;
    ASSERT_TRUE(parseSignedRequest(good, r, error)) << error;
    EXPECT_EQ(r.args["id"].asInt(), 3);
    EXPECT_EQ(r.sig, "f64e93655e");
    EXPECT_EQ(r.uid, 7);
    EXPECT_EQ(r.stime, 100);
    // Refused bodies: an eleventh field, a body cut in half, args replaced by a bare "{" (%7B),
    // args replaced by "[]" (%5B%5D, valid JSON but not an object), and uid 0.
    for (const std::string& bad : {good + "&extra=1", good.substr(0, good.size() / 2),
                                   std::string(good).replace(good.find("args=") + 5, args.size(), "%7B"),
                                   std::string(good).replace(good.find("args=") + 5, args.size(), "%5B%5D"),
                                   std::string(good).replace(good.find("uid=7"), 5, "uid=0")}) {
        EXPECT_FALSE(parseSignedRequest(bad, r, error)) << bad;
    }
    EXPECT_FALSE(parseJsonObject("{\"a\":1,\"a\":2}", r.args, error));  // duplicate keys
    std::string deep;
    // One hundred openings, then 1, then one hundred closing braces make a well-formed object.
    // Only the depth limit can refuse it.
    for (int i = 0; i < 100; ++i) deep += "{\"a\":";
    deep += "1" + std::string(100, '}');
    EXPECT_FALSE(parseJsonObject(deep, r.args, error));  // nested beyond 64
}

TEST(ServerForm, Base64RoundTripsAndRefusesStrayText) {
    std::string out;
    // Lengths 0, 1 and 2 cover each padding case. The five-byte string keeps its embedded NUL and
    // 0xff because its length is given.
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc\0\xff", 5)}) {
        ASSERT_TRUE(base64Decode(base64Encode(bytes), out));
        EXPECT_EQ(out, bytes);
    }
    // Refused: a length that is not a multiple of four, padding before data, three padding
    // characters, and a character outside the alphabet.
    for (const char* bad : {"abc", "ab=c", "a===", "ab*d"}) EXPECT_FALSE(base64Decode(bad, out)) << bad;
}

// Each thread keeps one deflate state for every reply it packs: a reply
// after a large one, an empty one or one on another thread still unpacks
// to exactly its bytes.
TEST(ServerForm, PackedRepliesUnpackWholeOneAfterAnother) {
    // 300 KiB from a linear congruential step, taking the top eight bits each time, so the bytes
    // barely compress.
    std::string noise(300 * 1024, '\0');
    uint32_t x = 12345;
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    // A small reply, 1 MiB of one letter, an empty reply, the noise, then a small reply again.
    // Each reply follows one of a very different size.
    const std::vector<std::string> replies = {"{\"code\":0}", std::string(1 << 20, 'a'), std::string(), noise,
                                              "{\"code\":0,\"data\":{}}"};
    auto unpacksWhole = [&](size_t rounds) {
        for (size_t r = 0; r < rounds; ++r) {
            for (const std::string& reply : replies) {
                const std::string packed = zlibCompress(reply);
                // One byte larger than the reply, so an output longer than expected still fits and
                // is caught by the comparison. For the empty reply this also gives &out[0] a byte
                // to point at.
                std::string out(reply.size() + 1, '\0');
                uLongf size = static_cast<uLongf>(out.size());
                // zlib's one-shot inflate returns Z_OK only for a complete stream that fits in
                // size bytes. It sets size to the bytes written.
                if (uncompress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(packed.data()),
                               static_cast<uLong>(packed.size())) != Z_OK)
                    return false;
                out.resize(size);
                if (out != reply) return false;
            }
        }
        return true;
    };
    // Two rounds on this thread first, then four threads of three rounds at once. failed is atomic
    // because the threads bump it together.
    EXPECT_TRUE(unpacksWhole(2));
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            if (!unpacksWhole(3)) ++failed;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failed.load(), 0);
}

namespace {

// Small fixed generator of the test's random teams.
struct TestRandom {
    uint64_t s;
    int below(int n) {
        // A 64-bit linear congruential step. below returns the upper bits (s >> 33) modulo n, in
        // [0, n), so n must be positive.
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((s >> 33) % static_cast<uint64_t>(n));
    }
};

// Draws 1 to 9 fighters, each a monster or a hero with even odds, from a random table entry.
// Heroes take a level of 1..60 and a third value of 1..3. The slot is drawn from 0..8, so a later
// fighter can overwrite an earlier one. headpic ends as the last fighter's unitId. Both tables
// must be non-empty, since below(0) divides by zero.
BattleTeam randomTeam(const SampleTables& tables, TestRandom& r, const char* name) {
    BattleTeam team;
    team.name = name;
    int count = 1 + r.below(9);
    for (int n = 0; n < count; ++n) {
        Fighter f;
        bool monster = r.below(2) == 0;
        if (monster) {
            auto it = tables.monsters().begin();
            std::advance(it, r.below(static_cast<int>(tables.monsters().size())));
            monsterFighter(tables, it->first, f);
        } else {
            auto it = tables.heroes().begin();
            std::advance(it, r.below(static_cast<int>(tables.heroes().size())));
            heroFighter(tables, it->first, 1 + r.below(60), 1 + r.below(3), f);
        }
        team.slots[r.below(9)] = f;
        team.headpic = std::to_string(f.unitId);
    }
    return team;
}

std::string text(const Json::Value& v) {
    Json::StreamWriterBuilder w;
    // No indentation, so two values compare as compact strings.
    w["indentation"] = "";
    return Json::writeString(w, v);
}

}  // namespace

TEST(ServerBattles, RandomSampleTeamsGiveReportsTheClientParsesWithAWinner) {
    SampleTables tables;
    std::string error;
    ASSERT_TRUE(tables.load(std::string(CLIENT_SOURCE_DIR) + "/resources/data", error)) << error;
    // The fixed seed 42 makes the same 400 teams every run.
    TestRandom r{42};
    int attackerWins = 0, overRounds = 0, dodgedAll = 0;
    for (int battle = 0; battle < 200; ++battle) {
        BattleTeam a = randomTeam(tables, r, "Left"), d = randomTeam(tables, r, "Right");
        const uint64_t seed = 1000 + battle;
        const std::string json = text(fightBattle(a, d, seed));
        // Same teams and seed fought twice. Equal text shows the battle depends on nothing else.
        ASSERT_EQ(json, text(fightBattle(a, d, seed))) << "a seed gives one battle";

        cs::CSJsonDictionary dict;
        ASSERT_TRUE(dict.initWithDescription(json.c_str()));
        CBattleReport report;
        report.FillData(&dict, 8, false);
        ASSERT_EQ(report.atk_team.size(), a.slots.size());
        ASSERT_EQ(report.def_team.size(), d.slots.size());
        ASSERT_FALSE(report.rounds.empty());

        // Replay the statuses: who is still standing at the end.
        std::map<int, bool> left, right;
        // Every listed unit starts standing.
        for (const auto& u : report.atk_team) left[u.first] = true;
        for (const auto& u : report.def_team) right[u.first] = true;
        for (const auto& round : report.rounds) {
            for (const SSingleAtkInfo& rec : round) {
                std::map<int, bool>& own = rec.atk ? left : right;
                std::map<int, bool>& other = rec.atk ? right : left;
                ASSERT_TRUE(own.count(rec.atk_pos) && own[rec.atk_pos]) << "a dead or absent unit acted";
                // Bit 0 of a status's first number set means the unit is down, so each status
                // entry rewrites that unit's standing.
                for (const auto& st : rec.atk_status) own[st.first] = (st.second[0] & 1) == 0;
                // isself actions set statuses on the actor's own side; other actions set them on
                // the opponents.
                for (const auto& st : rec.def_status) (rec.isself ? own : other)[st.first] = (st.second[0] & 1) == 0;
                // The outcome the rules decided: the action took unless every
                // target of an attack dodged (number kind 2).
                bool landed = rec.isself;
                // A self action always counts as landed. An attack lands if any target's sixth
                // number is not 2.
                for (const auto& st : rec.def_status) landed = landed || st.second[5] != 2;
                ASSERT_EQ(1, rec.atk_succ);
                ASSERT_EQ(landed ? 1 : 0, rec.def_succ);
                dodgedAll += !landed;
            }
        }
        auto anyAlive = [](const std::map<int, bool>& side) {
            for (const auto& u : side)
                if (u.second) return true;
            return false;
        };
        // At the round limit both sides must still stand. Otherwise exactly one side does, and
        // success must equal the attacker's side standing.
        if (report.over_rounds) {
            ++overRounds;
            EXPECT_TRUE(anyAlive(left) && anyAlive(right));
        } else {
            EXPECT_NE(anyAlive(left), anyAlive(right)) << "exactly one side is left";
            EXPECT_EQ(report.success, anyAlive(left));
        }
        attackerWins += report.success;
    }
    // Over 200 battles the attacker wins between 21 and 179, and fewer than 20 battles reach the
    // round limit.
    EXPECT_GT(attackerWins, 20);
    EXPECT_LT(attackerWins, 180);
    EXPECT_LT(overRounds, 20);
    EXPECT_GT(dodgedAll, 0);  // the failed outcome happens too
}
