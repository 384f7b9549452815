#pragma once

#include <QVariant>
#include <functional>

class QWidget;

namespace zorvat::ui {

/// What the data-entry window needs from each of its editors, whatever widget it is: show
/// the record's value, take input or not, and hand a typed value over. The window decides
/// what happens to a typed value (the controller checks and stores it).
class FieldEditor {
public:
    /// Takes a typed value; false when it was refused (the editor then shows the record's
    /// value again, which the window passes back through showValue()).
    using CommitHandler = std::function<bool(const QVariant &)>;

    virtual ~FieldEditor() = default;

    virtual QWidget *widget() = 0;
    /// Shows the record's value; never reported back as typed.
    virtual void showValue(const QVariant &value) = 0;
    /// Whether the user can change the value (only while the record is edited).
    virtual void setEditable(bool editable) = 0;
    virtual bool isEditable() const = 0;
    /// Hands over a value still being typed (a line edit that has not lost the focus).
    virtual void commitPending() {}

    void setCommitHandler(CommitHandler handler) { m_commit = std::move(handler); }

protected:
    bool commit(const QVariant &value) { return m_commit ? m_commit(value) : false; }

private:
    CommitHandler m_commit;
};

} // namespace zorvat::ui
