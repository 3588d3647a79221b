// What the program asks of its surroundings: the screen size, the busy pointer, ending the
// program, starting another program and opening a document (the user manual) with the desktop's
// handler. The system environment does the real thing; tests install their own to set the screen
// size and to record what would have been started or ended.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace orv {

class Environment {
public:
    virtual ~Environment() = default;
    // Size of the primary screen in pixels.
    virtual QSize screen_size() const;
    // Ends the program at once: no close events, no questions, nothing saved. The system
    // environment does not return from it.
    virtual void halt();
    // Starts a program with an argument list (never through a shell); true when it started.
    virtual bool run(const QString& program, const QStringList& arguments);
    // Opens a document with the desktop's handler for its kind, without waiting for the viewer.
    // When no handler takes it, `failed` hears why, in the user's words: at once when the desktop
    // has no opener, or later, when its opener (xdg-open) ends without having opened it.
    virtual void open_document(const QString& path, std::function<void(const QString& reason)> failed);
};

// The environment in use, and a way to replace it (nullptr puts the system one back). Returns
// the one that was in use.
Environment& environment();
Environment* set_environment(Environment* env);

int screen_width();   // pixels
int screen_height();  // pixels
// Ends the program (see Environment::halt). Callers return right after it, because a test
// environment records the end and returns.
void halt();
bool run_program(const QString& program, const QStringList& arguments);
void open_document(const QString& path, std::function<void(const QString& reason)> failed);

// The mouse pointer: the arrow, or the hourglass while a long job runs.
enum class Pointer { Arrow, HourGlass };
// Sets the pointer and returns the one shown before.
Pointer set_pointer(Pointer p);
Pointer current_pointer();

// Shows the hourglass for its lifetime and puts back the pointer shown before.
class BusyPointer {
public:
    BusyPointer() : previous_(set_pointer(Pointer::HourGlass)) {}
    ~BusyPointer() { set_pointer(previous_); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Pointer previous_;
};

}  // namespace orv
