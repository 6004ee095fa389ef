// Parse plus typed reads of a generated 1 MB reply: the dictionary facade
// against plain jsoncpp (the library under it) and against RapidJSON's
// document (the fastest reader at hand) on the same text, alternating; and
// the parse alone.
// Run from a release build:  bench_json_dictionary [--rounds N]
#include <benchmark/benchmark.h>
#include <json/reader.h>
#include <json/value.h>
#include <rapidjson/document.h>

#include <cstring>
#include <memory>
#include <string>

#include "Alternate.h"

#include "core/json/CSJsonDictionary.h"

namespace {

// A reply shaped like the game's: code, server time and a list of records.
const std::string& reply() {
    // Built once, on the first call, by a static initialiser; main calls reply() before any
    // timing, so no timed call pays for building it.
    static const std::string text = [] {
        std::string s = "{\"code\":0,\"serverTime\":1709307000,\"data\":{\"items\":[";
        // Records are appended until the text reaches 1 MiB (1,048,576 bytes), so the last record
        // takes it just past that size before the closing brackets go on.
        for (int i = 0; s.size() < (1u << 20); ++i) {
            // Every record but the first is preceded by a comma, which keeps the array valid JSON.
            if (i) s += ',';
            // For i = 3 this appends {"id":3,"name":"item
            // 3","count":9,"rate":3.5,"flag":true,"tags":[1,2,3]}.
            s += "{\"id\":" + std::to_string(i) + ",\"name\":\"item " + std::to_string(i) +
                 "\",\"count\":" + std::to_string(i * 3) + ",\"rate\":" + std::to_string(i) +
                 ".5,\"flag\":true,\"tags\":[1,2,3]}";
        }
        // Closes the items array, the data object and the root object, in that order.
        s += "]}}";
        return s;
    }();
    return text;
}

// Each sub-dictionary the facade returns is held in a unique_ptr, so it is deleted at the end of
// its scope: the data one once per call, each item one per iteration.
void facadeParseAndRead() {
    const std::string& text = reply();
    cs::CSJsonDictionary d;
    d.initWithDescription(text.c_str());
    // Every read is added into sum and handed to DoNotOptimize at the end, so the compiler cannot
    // drop a read whose value is otherwise unused.
    long long sum = d.getItemIntValue("code", -1) + d.getItemInt64Value("serverTime", 0);
    std::unique_ptr<cs::CSJsonDictionary> data(d.getSubDictionary("data"));
    int n = data->getArrayItemCount("items");
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<cs::CSJsonDictionary> item(data->getSubItemFromArray("items", i));
        sum += item->getItemIntValue("id", 0) + item->getItemIntValue("count", 0);
        sum += static_cast<long long>(item->getItemFloatValue("rate", 0));
        sum += item->getItemBoolvalue("flag", false) ? 1 : 0;
        sum += strlen(item->getItemStringValue("name"));
        // Reads index 2 of each record's tags array, which holds 3.
        sum += item->getIntValueFromArray("tags", 2, 0);
    }
    benchmark::DoNotOptimize(sum);
}

// The reader is built once in main and reused by every timed call, so the builder's cost stays out
// of the figures.
std::unique_ptr<Json::CharReader> plainReader() {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

void plainParseAndRead(Json::CharReader& reader) {
    const std::string& text = reply();
    Json::Value root;
    std::string errors;
    // The parse result and any error text are not checked; the reads below rely on the generated
    // text being well formed.
    reader.parse(text.data(), text.data() + text.size(), &root, &errors);
    long long sum = root["code"].asInt() + root["serverTime"].asInt64();
    // Taken by const reference, so walking the items copies no values.
    const Json::Value& items = root["data"]["items"];
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        const Json::Value& item = items[i];
        sum += item["id"].asInt() + item["count"].asInt();
        sum += static_cast<long long>(item["rate"].asDouble());
        sum += item["flag"].asBool() ? 1 : 0;
        sum += strlen(item["name"].asCString());
        sum += item["tags"][2].asInt();
    }
    benchmark::DoNotOptimize(sum);
}

// RapidJSON as the facade would have to read: numbers to full precision,
// comments and trailing commas allowed.
const unsigned kRapidFlags =
    rapidjson::kParseFullPrecisionFlag | rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;

// A fresh Document on each call, so each call pays for its own allocation as well as the parse.
void rapidParseAndRead() {
    rapidjson::Document root;
    root.Parse<kRapidFlags>(reply().c_str());
    long long sum = root["code"].GetInt() + root["serverTime"].GetInt64();
    const rapidjson::Value& items = root["data"]["items"];
    for (const rapidjson::Value& item : items.GetArray()) {
        sum += item["id"].GetInt() + item["count"].GetInt();
        sum += static_cast<long long>(item["rate"].GetDouble());
        sum += item["flag"].GetBool() ? 1 : 0;
        // Uses the stored string length, where the other two sides call strlen on the name.
        sum += item["name"].GetStringLength();
        sum += item["tags"][2].GetInt();
    }
    benchmark::DoNotOptimize(sum);
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("json_dictionary", argc, argv);
    std::unique_ptr<Json::CharReader> reader = plainReader();
    const std::string& text = reply();
    run.compare("1 MB reply, parse and typed reads", "ms", bench::Lower, bench::perCall(facadeParseAndRead, 0, 1e3),
                bench::perCall([&] { plainParseAndRead(*reader); }, 0, 1e3));
    // Parse alone, to separate the reader's cost from the copies the
    // facade's sub-dictionaries make.
    run.compare("1 MB reply, parse only", "ms", bench::Lower, bench::perCall([&] {
        cs::CSJsonDictionary d;
        // The return value goes to DoNotOptimize so the parse cannot be discarded as unused.
        benchmark::DoNotOptimize(d.initWithDescription(text.c_str()));
    }, 0, 1e3), bench::perCall([&] {
        Json::Value root;
        std::string errors;
        benchmark::DoNotOptimize(reader->parse(text.data(), text.data() + text.size(), &root, &errors));
    }, 0, 1e3));
    // The facade is timed a second time, now alternating with RapidJSON rather than jsoncpp.
    run.compare("1 MB reply, parse and typed reads, against RapidJSON", "ms", bench::Lower,
                bench::perCall(facadeParseAndRead, 0, 1e3), bench::perCall(rapidParseAndRead, 0, 1e3));
    run.compare("1 MB reply, parse only, against RapidJSON", "ms", bench::Lower, bench::perCall([&] {
        cs::CSJsonDictionary d;
        benchmark::DoNotOptimize(d.initWithDescription(text.c_str()));
    }, 0, 1e3), bench::perCall([&] {
        rapidjson::Document root;
        // Only whether the parse failed is kept, which is enough to make the parse itself
        // observable.
        benchmark::DoNotOptimize(root.Parse<kRapidFlags>(text.c_str()).HasParseError());
    }, 0, 1e3));
    run.note("peers: jsoncpp's CharReader, then RapidJSON's document, on the same text, the same reads");
    return run.finish();
}
