// Whether a reply succeeded and what its "data" is, as every requester
// reads them.
#include <gtest/gtest.h>

#include <string>

#include "core/json/CSJsonDictionary.h"
#include "net/Reply.h"

namespace {

// Every row is checked twice: replyCode must give the row's code, and replyOk must agree with it.
TEST(Reply, OnlyACodeOfZeroIsASuccess) {
    // Each row pairs a reply text with the code expected from it. Whole numbers count whether they
    // arrive as numbers, plain digit strings or values like 0.0. Every other case gives -1, so it
    // can never pass as success.
    const struct {
        const char* reply;
        int code;
    } rows[] = {
        {R"({"code":0})", 0},
        {R"({"code":"0"})", 0},
        {R"({"code":0.0})", 0},
        {R"({"code":17})", 17},
        {R"({"code":"-3"})", -3},
        {R"({"code":2.0})", 2},
        // Nothing else reads as a code: no reply without one succeeds.
        {R"({})", -1},
        {R"({"data":{"gold":5}})", -1},
        {R"({"code":null})", -1},
        {R"({"code":false})", -1},
        {R"({"code":true})", -1},
        {R"({"code":""})", -1},
        {R"({"code":" 0"})", -1},
        {R"({"code":"+0"})", -1},
        {R"({"code":"0 "})", -1},
        {R"({"code":"0x"})", -1},
        {R"({"code":"ok"})", -1},
        {R"({"code":0.5})", -1},
        {R"({"code":-0.5})", -1},
        {R"({"code":[0]})", -1},
        {R"({"code":{}})", -1},
        {R"({"code":4294967296})", -1},
        {R"({"code":"4294967296"})", -1},
        {R"({"code":1e300})", -1},
        {R"([0])", -1},
        {"not json", -1},
    };
    // Each row gets its own dictionary. replyOk must be true exactly when the row's code is 0, so
    // {"code":"0"} succeeds and {"code":17} does not.
    for (const auto& row : rows) {
        // Failure messages carry the row's reply text, which the loop alone would not show.
        SCOPED_TRACE(row.reply);
        cs::CSJsonDictionary reply;
        reply.initWithDescription(row.reply);
        EXPECT_EQ(row.code, replyCode(&reply));
        EXPECT_EQ(row.code == 0, replyOk(&reply));
    }
    // A null reply reads as -1, the same as a reply without a code, so it fails.
    EXPECT_EQ(-1, replyCode(nullptr));
    EXPECT_FALSE(replyOk(nullptr));
}

TEST(Reply, DataIsTheObjectOrNothing) {
    cs::CSJsonDictionary reply;
    reply.initWithDescription(R"({"code":0,"data":{"gold":5}})");
    // An object under data comes back as a shared dictionary pointer.
    cs::DictPtr data = replyData(&reply);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(5, data->getItemIntValue("gold", 0));
    // The copy stays whole without its reply.
    reply.initWithDescription("{}");
    EXPECT_EQ(5, data->getItemIntValue("gold", 0));

    // Missing, null, array, string or number data all give no dictionary rather than an empty one.
    // So does a reply whose top level is an array.
    for (const char* text : {R"({"code":0})", R"({"code":0,"data":null})", R"({"code":0,"data":[{"gold":5}]})",
                             R"({"code":0,"data":"x"})", R"({"code":0,"data":7})", R"([{"data":{}}])"}) {
        cs::CSJsonDictionary other;
        other.initWithDescription(text);
        EXPECT_EQ(nullptr, replyData(&other)) << text;
    }
    EXPECT_EQ(nullptr, replyData(nullptr));
}

}  // namespace
