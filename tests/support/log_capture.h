// Records what the program logs under one category (the database layer's "orvane.db" unless told)
// while the object lives; other messages go on to the handler that was installed before.
#pragma once

#include <QString>
#include <QStringList>

namespace orv::test {

class LogCapture {
public:
    explicit LogCapture(const char* category = "orvane.db");
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const;
    // Whether one message holds every one of the texts (case-insensitive).
    bool has(const QStringList& texts) const;
};

}  // namespace orv::test
