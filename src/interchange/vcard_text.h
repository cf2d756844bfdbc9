#pragma once

// The text rules of vCard values and parameters, shared by the reader and the
// writer: backslash escapes (RFC 6350 3.4), caret escapes in parameter values
// (RFC 6868), and the one NOTE that carries Kavel's three memos.

#include <string>
#include <string_view>
#include <vector>

namespace kavel::interchange {

// Appends a text value of one piece (FN, NOTE, EMAIL, TEL, an item of
// CATEGORIES): backslash and comma escaped with a backslash, every line break
// (CR LF, CR, LF) written as \n. A semicolon stays as it is: it separates
// nothing there, and readers such as Thunderbird would show its backslash.
void AppendEscapedText(std::string& out, std::string_view text);
// Appends one component of a structured value (N, ADR): as a text value, and
// the semicolon that would end the component escaped too.
void AppendEscapedComponent(std::string& out, std::string_view text);
// Appends a URI value (URL): only backslash and line breaks escaped, so that
// the commas and semicolons of an address stay as other programs expect them.
void AppendEscapedUri(std::string& out, std::string_view text);

// \n and \N become LF; a backslash before any other ASCII punctuation (\,
// \; \\ and the needless \: of "http\://") gives that character; a backslash
// before anything else stays as it is.
std::string UnescapeText(std::string_view text);

// A structured value (`separator` ';') or a list (`separator` ',') cut at its
// separators that no backslash escapes, each piece unescaped.
std::vector<std::string> SplitValue(std::string_view raw, char separator);

// A parameter value: ^ as ^^, a line break as ^n, a double quote as ^'.
void AppendEncodedParamValue(std::string& out, std::string_view text);
std::string DecodeParamValue(std::string_view text);

// The NOTE of a person with a memo 1 or memo 2 starts with them, one
// labelled line each, only for a memo that is not empty, and the memo page
// follows:
//
//   メモ１：<memo 1>
//   メモ２：<memo 2>
//   <memo page...>
//
// A person with no memo 1 or memo 2 has the memo page as the whole NOTE.
// Where the page itself begins with a label that would be read as a memo,
// both labelled lines come first, empty or not, so that the page is never
// read as memos. A NOTE that does not begin with a labelled line is all memo
// page: that is how other programs' notes are read.
struct Memos {
    std::string memo1;
    std::string memo2;
    std::string page;
};
std::string ComposeNote(const Memos& memos);
Memos SplitNote(std::string_view note);

}  // namespace kavel::interchange
