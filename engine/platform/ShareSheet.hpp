#pragma once
// The platform's share sheet: hands a file, with a subject, a text and a
// title, to whatever the device offers for sharing. A phone build plugs its
// own sheet in with setSheet; the desktop stand-in gives the file to the
// desktop opener through an argument vector (never a shell) and, headless,
// only logs the share.
#include <memory>
#include <string>

namespace fr::share {

struct Request {
    std::string file;  // absolute path
    std::string subject;
    std::string text;
    std::string title;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // True when the sheet was opened (or, headless, the share was logged).
    virtual bool open(const Request& request) = 0;
};

// The sheet of this run, made on first use (the desktop stand-in).
ShareSheet& sheet();
// Replaces the sheet (a phone build, tests); nullptr restores the desktop stand-in.
void setSheet(std::unique_ptr<ShareSheet> s);
inline bool open(const Request& request) { return sheet().open(request); }

}  // namespace fr::share
