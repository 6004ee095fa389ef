#include "core/util/WordFilter.h"

#include <cstring>

#include "CCLog.h"
#include "ccUTF8.h"
#include "core/util/FileUtil.h"
#include "core/util/StringUtil.h"

namespace {

unsigned char foldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool blankOnly(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

WordFilter::Filter::~Filter() {
    for (auto& entry : m_nodes) {
        delete entry.second;
    }
}

WordFilter::FilterNode* WordFilter::Filter::addNode(unsigned char byte) {
    FilterNode*& node = m_nodes[byte];
    if (node == nullptr) {
        node = new FilterNode();
    }
    return node;
}

WordFilter::FilterNode* WordFilter::Filter::findNode(unsigned char byte) const {
    auto it = m_nodes.find(byte);
    return it == m_nodes.end() ? nullptr : it->second;
}

WordFilter::FilterNode::~FilterNode() { delete next; }

WordFilter* WordFilter::GetInstance() {
    static WordFilter* instance = new WordFilter();  // kept for the process
    return instance;
}

void WordFilter::Addfile(const char* path) {
    std::string text = CFileUtil::GetFileByName(path);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
    for (std::string& line : CStringUtil::split(text, "\n")) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // lists saved with CRLF line ends
        }
        if (!blankOnly(line)) {
            AddWord(line.c_str());
        }
    }
}

void WordFilter::AddWord(const char* word) {
    if (word == nullptr || *word == '\0') {
        return;
    }
    const size_t length = strlen(word);
    if (length > kMaxWordLength) {
        cocos2d::CCLog("word filter: a word of %zu bytes is longer than %zu and is skipped", length,
                       kMaxWordLength);
        return;
    }
    // A word with a broken character could match half of a character in a
    // text, and the mask would leave the other half behind.
    const size_t valid = cocos2d::cc_utf8_valid_prefix(word, length);
    if (valid != length) {
        cocos2d::CCLog("word filter: a word of %zu bytes is not valid UTF-8 (bad byte 0x%02X at %zu) and is skipped",
                       length, static_cast<unsigned char>(word[valid]), valid);
        return;
    }
    Filter* level = &m_root;
    for (size_t i = 0; i < length; ++i) {
        FilterNode* node = level->addNode(foldCase(static_cast<unsigned char>(word[i])));
        if (i + 1 == length) {
            node->flags |= FilterNode::WORD_END;
        }
        node->flags |= FilterNode::HAS_NEXT;
        if (node->next == nullptr) {
            node->next = new Filter();
        }
        level = node->next;
    }
}

void WordFilter::CheckAndModifystring(std::string& text, char mask) const {
    // Matches start only where a character starts: listed words are whole
    // characters, so a match also ends where one ends. The step to the next
    // start is read after any masking, from the bytes as they are now.
    unsigned int codepoint;
    for (size_t start = 0; start < text.size();
         start += cocos2d::cc_utf8_decode(text.data() + start, text.size() - start, &codepoint)) {
        const Filter* level = &m_root;
        for (size_t k = start; k < text.size() && level != nullptr; ++k) {
            const FilterNode* node = level->findNode(foldCase(static_cast<unsigned char>(text[k])));
            if (node == nullptr || node->flags == 0) {
                break;
            }
            if (node->flags & FilterNode::WORD_END) {
                text.replace(start, k - start + 1, k - start + 1, mask);
            }
            level = node->next;
        }
    }
}
