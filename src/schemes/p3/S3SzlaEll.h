#pragma once

#include <forms/DataEntryController.h>

#include <array>

namespace zorvat::p3 {

/// "Számla összesenek és részletezők ellenőrzése" (TfrmS3SzlaEll): compares the invoice
/// totals of the groups 1, 2 and 4 (lines B15., C21., D25.) with the amounts the settlement
/// expects (its lines' ELLENORZENDO, whole forints). One row per group: the check's caption
/// is the group's name + ": " + the expected total + " = " or " <> " + the invoice total
/// (both ",0"), ticked and green when the invoice total rounded to whole forints equals the
/// expected one, red otherwise. A group without invoices keeps the caption "L", unticked.
/// "Rendben" closes it.
class S3SzlaEll : public forms::DataEntryController {
public:
    S3SzlaEll(double expected1, double expected2, double expected4, db::Database &database, const Session &session,
              UserDialogs &dialogs, QObject *parent = nullptr);

    static const QString okButton;
    /// The groups in their order.
    static constexpr std::array<int, 3> groups{1, 2, 4};

    /// The caption of a group's check (after the window opened).
    QString checkCaption(int group) const;
    bool isChecked(int group) const;

private:
    struct Expected {
        std::array<double, 3> totals{};
        double of(int group) const;
    };
    static forms::DataEntryDeclaration declare(const Expected &expected);
    static QString captionOf(const Expected &expected, const db::DatasetRow &row);
    static bool equalOf(const Expected &expected, const db::DatasetRow &row);

    Expected m_expected;
};

} // namespace zorvat::p3
