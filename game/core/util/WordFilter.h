#pragma once
// Masks listed sensitive words in texts players type (names, chat). The
// list "data/Sensitivewords.txt" holds one word per line (LF or CRLF) and
// is kept in a byte trie; matching ignores the case of A to Z only, and
// UTF-8 words match byte for byte, starting only where a character of the
// text starts. Main thread only.

#include <map>
#include <string>

class WordFilter {
public:
    class FilterNode;

    // One level of the trie: byte -> node. Owns its nodes.
    class Filter {
    public:
        Filter() = default;
        Filter(const Filter&) = delete;
        Filter& operator=(const Filter&) = delete;
        virtual ~Filter();
        // The node for a byte at this level, created (with no flags) when missing.
        FilterNode* addNode(unsigned char byte);
        // The node for a byte, or null.
        FilterNode* findNode(unsigned char byte) const;

    private:
        std::map<unsigned char, FilterNode*> m_nodes;
    };

    class FilterNode {
    public:
        enum { HAS_NEXT = 0x01, WORD_END = 0x10 };
        FilterNode() = default;
        FilterNode(const FilterNode&) = delete;
        FilterNode& operator=(const FilterNode&) = delete;
        virtual ~FilterNode();

        unsigned char flags = 0;
        Filter* next = nullptr;  // owned
    };

    // Words longer than this are refused (one log line): no real word is,
    // and the trie's depth stays bounded.
    static const size_t kMaxWordLength = 256;

    // The shared filter, created empty on first use and kept for the process.
    static WordFilter* GetInstance();

    WordFilter() = default;
    WordFilter(const WordFilter&) = delete;
    WordFilter& operator=(const WordFilter&) = delete;
    virtual ~WordFilter() = default;

    // Adds every line of the file found through the search paths. A "\r"
    // before the line end, a leading UTF-8 byte-order mark and lines of
    // blanks only are ignored. A missing file adds nothing. Loading the same
    // file again changes nothing.
    void Addfile(const char* path);
    // Adds one word (null or empty adds nothing). A word that is not valid
    // UTF-8 is refused with one log line, so no match ever ends inside a
    // character of the text.
    void AddWord(const char* word);
    // Overwrites, byte for byte, every listed word found in text with mask;
    // a character is masked whole or not at all.
    // After a match the scan from the same start goes on, so a longer word
    // that begins with it is masked too; later starts see earlier masks.
    void CheckAndModifystring(std::string& text, char mask) const;

private:
    Filter m_root;
};
