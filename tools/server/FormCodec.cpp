/*
 * Decodes and checks what clients send, and builds the small encodings that replies need.
 * parseForm splits a body with formDecode into unique fields. parseSignedRequest then reads the
 * ten game-request fields through parseDecimal, parses "args" with parseJsonObject, and leaves the
 * signature for the caller to compare with requestSignature. The MD5, Base64 and zlib helpers wrap
 * OpenSSL and zlib. The only state is one thread_local deflate stream per calling thread, which is
 * reset on each use.
 */
#include "FormCodec.h"

#include <json/reader.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>
#include <sstream>

namespace localserver {

namespace {

// Returns -1 for any non-hex character, and percentDecode refuses the escape when it sees it.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char kHexDigits[] = "0123456789abcdef";

// Writes the high nibble first, so the byte 0xA7 becomes "a7". The output is always 2*n lower-case
// characters.
std::string toHex(const unsigned char* bytes, size_t n) {
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(kHexDigits[bytes[i] >> 4]);
        out.push_back(kHexDigits[bytes[i] & 15]);
    }
    return out;
}

// The text of a field that must be present once.
bool field(const std::map<std::string, std::string>& fields, const char* name, std::string& out,
           std::string& error) {
    // The error names the missing field, so a caller chaining several lookups reports the first
    // one that is absent.
    auto it = fields.find(name);
    if (it == fields.end()) {
        error = std::string("field \"") + name + "\" is missing";
        return false;
    }
    out = it->second;
    return true;
}

bool numberField(const std::map<std::string, std::string>& fields, const char* name, long long lo, long long hi,
                 long long& out, std::string& error) {
    std::string text;
    if (!field(fields, name, text, error)) return false;
    // A missing field keeps the "is missing" error set by field(). Only a present but malformed or
    // out-of-range text gets this message.
    if (!parseDecimal(text, lo, hi, out)) {
        error = std::string("field \"") + name + "\" is not a decimal number in range";
        return false;
    }
    return true;
}

}  // namespace

namespace {

// plusIsSpace is the only difference between form decoding and path decoding. out is cleared
// first, so on failure it holds a partial result that callers discard.
bool percentDecode(const std::string& in, std::string& out, bool plusIsSpace) {
    out.clear();
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else if (c != '%') {
            out.push_back(c);
        } else {
            // A "%" needs two more characters. "%4" at the end is refused instead of being read
            // past the string.
            if (in.size() - i < 3) return false;
            int hi = hexValue(in[i + 1]);
            int lo = hexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            // For example, "%2F" gives hi 2 and lo 15, so the byte 0x2F.
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        }
    }
    return true;
}

}  // namespace

bool formDecode(const std::string& in, std::string& out) { return percentDecode(in, out, true); }

bool pathDecode(const std::string& in, std::string& out) { return percentDecode(in, out, false); }

// For example, "a=1&b=x%20y" gives a="1" and b="x y". fields is cleared first and is left partly
// filled on failure.
bool parseForm(const std::string& body, std::map<std::string, std::string>& fields, std::string& error) {
    fields.clear();
    size_t start = 0;
    // Using <= makes an empty body, or one ending in "&", produce an empty last pair. That pair
    // has no "=", so the body is refused.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        // Splitting at the first "=" lets a value contain further "=" characters, such as the
        // padding of Base64 text.
        size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            error = "form field without \"=\"";
            return false;
        }
        std::string name, value;
        if (!formDecode(pair.substr(0, eq), name) || !formDecode(pair.substr(eq + 1), value)) {
            error = "form field with a bad %-escape";
            return false;
        }
        if (name.empty()) {
            error = "form field with an empty name";
            return false;
        }
        // emplace does not overwrite, so a name seen twice fails here instead of the last value
        // winning.
        if (!fields.emplace(name, value).second) {
            error = "form field \"" + name + "\" is repeated";
            return false;
        }
        start = end + 1;
    }
    return true;
}

// out is written only on success.
bool parseDecimal(const std::string& text, long long lo, long long hi, long long& out) {
    size_t i = 0;
    bool negative = false;
    // A "-" is taken as a sign only when the range allows negatives. Otherwise it fails as a
    // non-digit below.
    if (i < text.size() && text[i] == '-' && lo < 0) {
        negative = true;
        ++i;
    }
    // At most 19 digits means value stays at or below 9999999999999999999. That is under 2^64, so
    // the unsigned accumulation cannot wrap.
    if (i == text.size() || text.size() - i > 19) return false;
    // "0" is accepted, but "007" is refused.
    if (text[i] == '0' && text.size() - i > 1) return false;
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    // Checked before negating, so the cast to long long keeps the magnitude.
    if (value > 9223372036854775807ULL) return false;
    long long signedValue = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    if (signedValue < lo || signedValue > hi) return false;
    out = signedValue;
    return true;
}

// out is replaced only when the text is a valid JSON object. On any failure it is left as it was.
bool parseJsonObject(const std::string& text, Json::Value& out, std::string& error) {
    Json::CharReaderBuilder builder;
    // Strict mode refuses comments, duplicate keys, trailing text and a non-object or non-array
    // root.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["stackLimit"] = 64;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    Json::Value value;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    } catch (const std::exception& e) {
        // jsoncpp throws, rather than fails, past its nesting limit.
        errors = e.what();
    }
    if (!parsed) {
        // Only the first line of the reader's messages is kept, so the reply carries a single-line
        // reason.
        error = "arguments are not JSON: " + errors.substr(0, errors.find('\n'));
        return false;
    }
    if (!value.isObject()) {
        error = "arguments are not a JSON object";
        return false;
    }
    out.swap(value);
    return true;
}

// A non-object, a missing key or a non-int value all give false, and out is left unchanged.
bool intMember(const Json::Value& object, const char* key, int& out) {
    if (!object.isObject()) return false;
    const Json::Value& v = object[key];
    if (!v.isInt()) return false;
    out = v.asInt();
    return true;
}

bool parseSignedRequest(const std::string& body, SignedRequest& out, std::string& error) {
    std::map<std::string, std::string> fields;
    if (!parseForm(body, fields, error)) return false;
    long long uid = 0, authTime = 0;
    std::string args;
    // The && chain stops at the first failing field, and error then describes that field. The
    // integer parts go to locals first and are narrowed only after every check has passed.
    bool ok = numberField(fields, "seq", -2147483648LL, 2147483647LL, out.seq, error) &&
              numberField(fields, "uid", 1, 2147483647LL, uid, error) &&
              field(fields, "openid", out.openid, error) && field(fields, "act", out.act, error) &&
              field(fields, "auth_key", out.authKey, error) &&
              numberField(fields, "auth_time", 0, 9223372036854775807LL, authTime, error) &&
              field(fields, "mod", out.mod, error) && field(fields, "args", args, error) &&
              field(fields, "sig", out.sig, error) &&
              numberField(fields, "stime", -2147483648LL, 2147483647LL, out.stime, error);
    if (!ok) return false;
    // All ten names were found and parseForm refuses repeats. So a count above ten can only come
    // from extra, unknown fields.
    if (fields.size() != 10) {
        error = "the form has fields besides the ten of a game request";
        return false;
    }
    // These casts keep the value because uid was limited to 1..2147483647 and auth_time to
    // non-negative values.
    out.uid = static_cast<int>(uid);
    out.authTime = static_cast<unsigned long long>(authTime);
    return parseJsonObject(args, out.args, error);
}

std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // MD5 yields 16 bytes, so toHex returns 32 characters.
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return toHex(digest, length);
}

std::string requestSignature(const std::string& secret, int uid, long long stime) {
    // For secret "s", uid 7 and stime 100, it hashes "s|||7---100" and keeps the first 10 hex
    // digits.
    return md5Hex(secret + "|||" + std::to_string(uid) + "---" + std::to_string(stime)).substr(0, 10);
}

std::string base64Encode(const std::string& bytes) {
    // Four characters for each started group of three bytes. For example, 5 bytes need 8
    // characters.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    // EVP_EncodeBlock returns the count it wrote, and only that many characters are kept.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

bool base64Decode(const std::string& text, std::string& out) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.clear();
    // Only whole 4-character groups are accepted, so unpadded text whose length is not a multiple
    // of four is refused.
    if (text.size() % 4 != 0) return false;
    for (size_t g = 0; g < text.size(); g += 4) {
        unsigned value = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[g + k];
            size_t pos = kAlphabet.find(c);
            // "=" counts as padding only in the last group and only at its third or fourth
            // position. Any letter after a pad, or any character outside the alphabet, fails.
            if (c == '=' && g + 4 == text.size() && k >= 2) {
                ++pad;
                pos = 0;
            } else if (pos == std::string::npos || pad > 0) {
                return false;
            }
            // Four 6-bit values build one 24-bit group, and padding contributes zero bits.
            value = value << 6 | static_cast<unsigned>(pos);
        }
        out.push_back(static_cast<char>(value >> 16));
        // With two pads, as in "QQ==", only the first byte is real. With one pad, the first two
        // bytes are.
        if (pad < 2) out.push_back(static_cast<char>(value >> 8 & 255));
        if (pad < 1) out.push_back(static_cast<char>(value & 255));
    }
    return true;
}

namespace {

// One deflate state for the thread's lifetime (a server worker's), reset
// before every use.
class Deflater {
public:
    // If init fails, m_ready stays false and every compress call returns false.
    Deflater() { m_ready = deflateInit(&m_stream, Z_BEST_COMPRESSION) == Z_OK; }
    ~Deflater() {
        if (m_ready) deflateEnd(&m_stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool compress(const std::string& bytes, std::string& out) {
        // deflateReset keeps the compression level and drops whatever the previous call left in
        // the stream.
        if (!m_ready || deflateReset(&m_stream) != Z_OK) return false;
        // deflateBound gives the worst-case size of the whole stream for this input.
        out.resize(deflateBound(&m_stream, static_cast<uLong>(bytes.size())));
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_stream.avail_in = static_cast<uInt>(bytes.size());
        m_stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
        m_stream.avail_out = static_cast<uInt>(out.size());
        // The bound makes room for the whole stream: one call finishes it.
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END) return false;
        // total_out counts from the reset, so it is this call's output length.
        out.resize(m_stream.total_out);
        return true;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

}  // namespace

std::string zlibCompress(const std::string& bytes) {
    // Keeps the input length, and deflateBound's slightly larger result, within zlib's 32-bit uInt
    // counts.
    if (bytes.size() > 0xffffffffu / 2) return std::string();   // past what one zlib call takes
    // Each calling thread builds its own deflater on first use, so no stream is ever shared
    // between threads.
    thread_local Deflater deflater;
    std::string out;
    if (!deflater.compress(bytes, out)) return std::string();
    return out;
}

}  // namespace localserver
