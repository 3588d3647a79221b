// In tests an unknown window, column, event, control or pass name fails the running test. A test
// that asks for an unknown name on purpose says so with an ExpectUnknownName scope, which takes the
// reports instead and checks at its end that exactly the names it expected were reported.
#pragma once

#include <QString>
#include <QStringList>

namespace orv::test {

// Installed by the test programs' main.
void fail_on_unknown_names();

class ExpectUnknownName {
public:
    // Each expected report as "kind name", e.g. "column nothing".
    explicit ExpectUnknownName(QStringList expected);
    ~ExpectUnknownName();
    ExpectUnknownName(const ExpectUnknownName&) = delete;
    ExpectUnknownName& operator=(const ExpectUnknownName&) = delete;

private:
    QStringList expected_;
    ExpectUnknownName* outer_;
};

}  // namespace orv::test
