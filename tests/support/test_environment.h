// The environment the tests run in: a screen of a size the test sets (1024 x 768 unless told
// otherwise), and a record of the programs started, the documents opened and the ends of the
// program asked for, none of which really happens. The test main installs it and puts it back to
// its defaults after every test.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

#include "runtime/ui/environment.h"

namespace orv::test {

class TestEnvironment : public Environment {
public:
    QSize screen{1024, 768};
    int halts = 0;
    std::vector<QStringList> started;  // program followed by its arguments
    QStringList documents;
    bool run_result = true;
    QString open_failure;  // why no viewer takes the documents opened; "" when one does

    QSize screen_size() const override { return screen; }
    void halt() override { ++halts; }
    bool run(const QString& program, const QStringList& arguments) override {
        started.push_back(QStringList{program} + arguments);
        return run_result;
    }
    void open_document(const QString& path, std::function<void(const QString&)> failed) override {
        documents << path;
        if (!open_failure.isEmpty()) failed(open_failure);
    }
    void reset() { *this = TestEnvironment(); }
};

// The environment the test main installed.
TestEnvironment& env();

}  // namespace orv::test
