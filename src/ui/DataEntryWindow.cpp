/*
 * Builds a dialog from a DataEntryController's declaration and then mirrors the controller's
 * state. The constructor lays out an optional grid, a panel of editors and page tabs, and a bottom
 * row with the navigator and page-less buttons. bind() subscribes to controller signals so that
 * the refresh methods repaint values and enabled or visible states. User input goes back only
 * through controller calls such as setEditorValue, trigger, post and moveTo, and refusals come
 * back as Status messages shown through the controller's dialogs. Editors, pages and buttons are
 * found later through m_editors and the upper-cased keys of m_pages and m_actions.
 */
#include "DataEntryWindow.h"

#include "CheckFieldEditor.h"
#include "CheckListFieldEditor.h"
#include "DataGrid.h"
#include "DateFieldEditor.h"
#include "EnterKeyFilter.h"
#include "LookupFieldEditor.h"
#include "MemoFieldEditor.h"
#include "NumericFieldEditor.h"
#include "RecordNavigator.h"
#include "RowIndicatorModel.h"
#include "TextFieldEditor.h"

#include <forms/DataEntryController.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorvat::ui {

using forms::EditorKind;
using forms::NavigatorButton;

namespace {

// The editor with the focus is painted light green.
const char *const kFocusStyle =
    "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QListWidget:focus, QCheckBox:focus"
    " { background-color: rgb(192, 220, 192); }";

// Captions longer than this wrap.
constexpr int kLongCaption = 48;

// Room left on the screen for the window's title bar.
constexpr int kWindowFrame = 40;

// A page that scrolls when the window is lower than the page. It asks for the whole
// page (a plain scroll area asks for a few lines only), so that only the screen's height
// makes it scroll.
class PageScrollArea : public QScrollArea {
public:
    // The hint is the page's own hint plus both frames and a vertical scroll bar's width, so the
    // content is not squeezed horizontally when the bar appears.
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }
};

// A page as its tab shows it.
QWidget *scrollable(QWidget *content)
{
    auto *scroll = new PageScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scroll->setWidget(content);
    // The tab's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace

DataEntryWindow::DataEntryWindow(forms::DataEntryController &controller, QWidget *parent)
    : QDialog(parent), m_controller(controller)
{
    const forms::DataEntryDeclaration &d = controller.declaration();
    setWindowTitle(d.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setStyleSheet(QString::fromLatin1(kFocusStyle));

    auto *layout = new QVBoxLayout(this);
    // The grid comes first so it sits above the panel. Its stretch factor 1 takes the spare
    // height, and the panel gets stretch 1 only when there is no grid.
    if (d.showGrid)
        buildGrid(layout);
    buildPanel(layout);

    auto *bottom = new QHBoxLayout;
    m_navigator = new RecordNavigator(this);
    m_navigator->setVisible(d.showNavigator);
    bottom->addWidget(m_navigator);
    bottom->addStretch(1);
    // An empty page name selects the actions that belong to no page; they go to the right of the
    // navigator.
    addActions(bottom, QString());
    layout->addLayout(bottom);

    m_enterFilter = new EnterKeyFilter(this, [this] { focusNextChild(); }, this);
    m_enterFilter->setMemoKeepsEnter(d.kind == forms::WindowKind::Findings);

    // The first refresh fills every editor from the current record and applies the controller's
    // enabled, editable and visible states before sizeHint() is measured below.
    bind();
    refreshValues();
    refreshControls();
    // Start size is at least 760 px wide, and 600 px high when a grid is shown. For example, a
    // hint of 520×300 with a grid becomes 760×600 before the tab widths and the screen bound
    // apply.
    QSize size(std::max(sizeHint().width(), 760), std::max(sizeHint().height(), d.showGrid ? 600 : 0));
    // Wide enough for every tab caption, as far as the screen allows.
    for (const PageTab &p : std::as_const(m_pages))
        size.setWidth(std::max(size.width(), p.tabs->tabBar()->sizeHint().width() + 4 * layout->contentsMargins().left()));
    // A window never starts taller than the screen: its pages scroll instead.
    if (const QScreen *s = screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(0, kWindowFrame));
    resize(size);
}

DataEntryWindow::~DataEntryWindow()
{
    // The flush callback captures this, so it is cleared before the window goes. disconnect then
    // drops every controller signal still aimed at the window.
    m_controller.setPendingEditFlush({});
    m_controller.disconnect(this);
}

int DataEntryWindow::runModal(forms::DataEntryController &controller, QWidget *parent)
{
    // On a failed open no window is built: the error goes through the controller's dialogs and
    // Rejected is returned.
    if (Status s = controller.open(); !s) {
        controller.dialogs().showError(s.message());
        return QDialog::Rejected;
    }
    DataEntryWindow window(controller, parent);
    return window.exec();
}

// --- Building ---------------------------------------------------------------------------------

void DataEntryWindow::buildGrid(QVBoxLayout *layout)
{
    auto *model = new RowIndicatorModel(m_controller.dataset(), this);
    model->setColumns(m_controller.gridColumns());
    if (const auto style = m_controller.declaration().rowStyle) {
        // Each role calls rowStyle again for each row. The font is copied once when the grid is
        // built, so only its bold flag differs.
        model->setRowRole(Qt::FontRole, [style, font = font()](const db::DatasetRow &row) -> QVariant {
            if (!style(row).bold)
                return QVariant();
            QFont bold = font;
            bold.setBold(true);
            return bold;
        });
        model->setRowRole(Qt::BackgroundRole, [style](const db::DatasetRow &row) -> QVariant {
            const forms::GridRowStyle s = style(row);
            // Colours are QRgb values. An unset one yields an empty QVariant, which leaves the
            // view's default.
            return s.background ? QVariant(QBrush(QColor(QRgb(*s.background)))) : QVariant();
        });
        model->setRowRole(Qt::ForegroundRole, [style](const db::DatasetRow &row) -> QVariant {
            const forms::GridRowStyle s = style(row);
            return s.foreground ? QVariant(QBrush(QColor(QRgb(*s.foreground)))) : QVariant();
        });
    }
    m_grid = new DataGrid(this);
    m_grid->setDatasetModel(model);
    // Double-clicking any cell triggers the declared action by name, and a refusal's message is
    // shown.
    if (const QString action = m_controller.declaration().doubleClickAction; !action.isEmpty())
        connect(m_grid, &QAbstractItemView::doubleClicked, this, [this, action] {
            if (Status s = m_controller.trigger(action); !s)
                showFailure(s.message());
        });
    if (!m_controller.declaration().searchField.isEmpty())
        m_grid->setSearchHandler([this](const QString &text) { return m_controller.search(text); });
    layout->addWidget(m_grid, 1);
}

void DataEntryWindow::buildPanel(QVBoxLayout *layout)
{
    const forms::DataEntryDeclaration &d = m_controller.declaration();
    auto *panel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    if (!d.editorsBelowPages)
        addEditors(panelLayout, QString());

    // allPages() is taken once and passed down, so buildPage can find each page's children by
    // case-insensitive parent name.
    const QList<forms::Page> pages = d.allPages();
    QTabWidget *tabs = nullptr;
    for (const forms::Page &page : pages) {
        // Pages with a parent are built inside their parent by buildPage. Only top-level pages
        // become tabs here, and the tab widget is created only when at least one exists.
        if (!page.parent.isEmpty())
            continue;
        if (!tabs) {
            tabs = new QTabWidget(panel);
            panelLayout->addWidget(tabs);
        }
        // Only top-level pages are wrapped in a scroll area; nested pages scroll with their
        // parent.
        QWidget *content = scrollable(buildPage(page, pages));
        tabs->addTab(content, page.name);
        // Keys are upper-cased so lookups ignore case. A second page of the same name replaces the
        // first entry.
        m_pages.insert(page.name.toUpper(), PageTab{tabs, content});
    }
    if (d.editorsBelowPages)
        addEditors(panelLayout, QString());
    panelLayout->addStretch(0);
    layout->addWidget(panel, d.showGrid ? 0 : 1);
}

QWidget *DataEntryWindow::buildPage(const forms::Page &page, const QList<forms::Page> &pages)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    addEditors(layout, page.name);
    auto *buttons = new QHBoxLayout;
    addActions(buttons, page.name);
    // The button row is added only when it has buttons. Otherwise the layout has no parent and is
    // deleted here.
    if (buttons->count() > 0) {
        buttons->addStretch(1);
        layout->addLayout(buttons);
    } else {
        delete buttons;
    }
    QTabWidget *children = nullptr;
    for (const forms::Page &child : pages) {
        if (child.parent.compare(page.name, Qt::CaseInsensitive) != 0)
            continue;
        if (!children) {
            children = new QTabWidget(content);
            layout->addWidget(children);
        }
        // Recursion lets pages nest to any depth, and each level gets its own tab widget.
        QWidget *childContent = buildPage(child, pages);
        children->addTab(childContent, child.name);
        m_pages.insert(child.name.toUpper(), PageTab{children, childContent});
    }
    layout->addStretch(1);
    return content;
}

void DataEntryWindow::addEditors(QVBoxLayout *layout, const QString &page)
{
    // The form is created on the first editor that belongs to this page, so a page with only
    // buttons or children gets no empty form.
    QFormLayout *form = nullptr;
    for (const forms::Editor &e : m_controller.declaration().editors) {
        // Hidden editors get no widget and no BoundEditor, so editor() and the refresh methods
        // never see them. An empty page name means the panel outside the tabs.
        if (e.hidden || e.page.compare(page, Qt::CaseInsensitive) != 0)
            continue;
        if (!form) {
            form = new QFormLayout;
            form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addLayout(form);
        }
        if (!e.heading.isEmpty()) {
            auto *heading = new QLabel(e.heading);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            form->addRow(heading);
        }
        FieldEditor *editor = createEditor(e);
        auto *label = new QLabel(e.caption);
        label->setBuddy(editor->widget());
        // The long questions of a statement wrap instead of widening every caption.
        if (e.caption.size() > kLongCaption) {
            label->setWordWrap(true);
            // The row is as high as the wrapped lines need at the width they wrap to.
            const int width = label->fontMetrics().averageCharWidth() * kLongCaption;
            label->setFixedWidth(width);
            label->setMinimumHeight(label->heightForWidth(width));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // A button that belongs to this question shares its row.
        QHBoxLayout *row = nullptr;
        // Actions naming this editor go beside it. The editor takes stretch 1, except a check box,
        // which stays compact.
        for (const forms::Action &a : m_controller.declaration().actions) {
            if (a.editor.compare(e.controlName(), Qt::CaseInsensitive) != 0)
                continue;
            if (!row) {
                row = new QHBoxLayout;
                row->addWidget(editor->widget(), e.kind == EditorKind::Check ? 0 : 1);
            }
            row->addWidget(createActionButton(a));
        }
        // A check box keeps its button beside it.
        if (row && e.kind == EditorKind::Check)
            row->addStretch(1);
        if (row)
            form->addRow(label, row);
        else
            form->addRow(label, editor->widget());
        // m_editors keeps build order, which focusFirstEditor relies on to pick the first editable
        // editor.
        m_editors << BoundEditor{e.controlName(), e.field, e.page, editor};
    }
}

void DataEntryWindow::addActions(QLayout *layout, const QString &page)
{
    // Only actions tied to no editor land here; those with an editor were placed beside it by
    // addEditors.
    for (const forms::Action &a : m_controller.declaration().actions)
        if (a.editor.isEmpty() && a.page.compare(page, Qt::CaseInsensitive) == 0)
            layout->addWidget(createActionButton(a));
}

QPushButton *DataEntryWindow::createActionButton(const forms::Action &a)
{
    auto *button = new QPushButton(a.caption);
    button->setObjectName(a.name);
    // Not auto-default, so pressing Enter while this button has the focus does not click it.
    button->setAutoDefault(false);
    button->setToolTip(a.hint);
    connect(button, &QPushButton::clicked, this, [this, name = a.name] {
        // After a refusal the controller may name the editor at fault; its tab is brought forward
        // and it gets the focus.
        if (Status s = m_controller.trigger(name); !s) {
            showFailure(s.message());
            if (!m_controller.refusedEditor().isEmpty())
                showEditor(m_controller.refusedEditor());
        }
    });
    // refreshControls passes this upper-cased key to the controller's isEnabled.
    m_actions.insert(a.name.toUpper(), button);
    return button;
}

FieldEditor *DataEntryWindow::createEditor(const forms::Editor &e)
{
    FieldEditor *editor = nullptr;
    switch (e.kind) {
    case EditorKind::Text: {
        auto *text = new TextFieldEditor;
        // A positive limit from the controller caps the text; zero or less leaves it unlimited.
        if (const int limit = m_controller.maxLength(e.controlName()); limit > 0)
            text->setMaxLength(limit);
        editor = text;
        break;
    }
    case EditorKind::Memo:
        editor = new MemoFieldEditor;
        break;
    case EditorKind::Date:
        editor = new DateFieldEditor;
        break;
    case EditorKind::Check:
        editor = new CheckFieldEditor(e.caption);
        break;
    case EditorKind::Numeric: {
        auto *number = new NumericFieldEditor(e.format);
        if (e.pattern)
            number->setPatternSource([this, name = e.controlName()] { return m_controller.displayPattern(name); });
        number->setMaximumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("999 999 999 eFt")) + 24);
        editor = number;
        break;
    }
    case EditorKind::Lookup:
        // A null lookup dataset leaves editor null, and the read-only fallback below is used.
        if (db::Dataset *lookup = m_controller.lookupDataset(e.lookup)) {
            const forms::LookupSource &source = *m_controller.declaration().lookup(e.lookup);
            auto *combo = new LookupFieldEditor(*lookup, source);
            if (source.offeredWhen)
                combo->setRowFilter([this, name = e.controlName()](int row) { return m_controller.isChoiceOffered(name, row); });
            editor = combo;
        }
        break;
    case EditorKind::CheckList: {
        auto *list = new CheckListFieldEditor;
        list->setItems(m_controller.checkListItems(e.controlName()));
        editor = list;
        break;
    }
    }
    if (!editor) {
        // A lookup whose list is missing shows its stored key, read-only.
        auto *text = new TextFieldEditor;
        text->setReadOnly(true);
        editor = text;
        qWarning("DataEntryWindow: the lookup %s of %s is not open", qPrintable(e.lookup), qPrintable(e.field));
    }
    editor->widget()->setObjectName(e.controlName());
    // Each commit goes to the controller by control name. The handler returns false on a refusal,
    // and the stored field value is shown back either way.
    editor->setCommitHandler([this, editor, name = e.controlName(), field = e.field](const QVariant &value) {
        const Status s = m_controller.setEditorValue(name, value);
        if (!s)
            showFailure(s.message());
        // Shown again as stored: formatted, or the old value after a refusal.
        editor->showValue(m_controller.value(field));
        return s.isOk();
    });
    return editor;
}

// --- Following the controller ----------------------------------------------------------------

void DataEntryWindow::bind()
{
    connect(&m_controller, &forms::DataEntryController::recordChanged, this, &DataEntryWindow::refreshValues);
    connect(&m_controller, &forms::DataEntryController::fieldChanged, this, &DataEntryWindow::refreshField);
    connect(&m_controller, &forms::DataEntryController::controlsChanged, this, &DataEntryWindow::refreshControls);
    connect(&m_controller, &forms::DataEntryController::stateChanged, this, &DataEntryWindow::refreshControls);
    connect(&m_controller, &forms::DataEntryController::pageShown, this, &DataEntryWindow::showPage);
    // A close asked for by the controller still passes through done(), so requestClose() is
    // consulted there too.
    connect(&m_controller, &forms::DataEntryController::windowCloseRequested, this,
            [this](bool accepted) { done(accepted ? QDialog::Accepted : QDialog::Rejected); });
    connect(m_navigator, &RecordNavigator::clicked, this, &DataEntryWindow::navigate);
    // Before a save or a button's action, the editor being typed in hands its value over.
    m_controller.setPendingEditFlush([this] {
        for (const BoundEditor &b : std::as_const(m_editors))
            b.editor->commitPending();
    });
}

void DataEntryWindow::refreshValues()
{
    for (const BoundEditor &b : std::as_const(m_editors))
        b.editor->showValue(m_controller.value(b.field));
}

void DataEntryWindow::refreshField(const QString &field)
{
    // Several editors may show one field, and each of them is refreshed.
    for (const BoundEditor &b : std::as_const(m_editors))
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            b.editor->showValue(m_controller.value(b.field));
}

void DataEntryWindow::refreshControls()
{
    const bool editing = m_controller.isEditing();
    // The row cannot be changed while it is edited.
    if (m_grid)
        m_grid->setEnabled(!editing);
    m_navigator->setVisibleButtons(m_controller.visibleNavigatorButtons());
    m_navigator->setEnabledButtons(m_controller.enabledNavigatorButtons());
    for (const BoundEditor &b : std::as_const(m_editors)) {
        b.editor->widget()->setEnabled(m_controller.isEnabled(b.name));
        b.editor->setEditable(m_controller.isEditable(b.name));
    }
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        const int index = it->tabs->indexOf(it->page);
        const QString name = it->tabs->tabText(index);
        it->tabs->setTabVisible(index, m_controller.isPageVisible(name));
        it->tabs->setTabEnabled(index, m_controller.isEnabled(name));
    }
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(m_controller.isEnabled(it.key()));
}

// --- The user's actions ------------------------------------------------------------------------

void DataEntryWindow::navigate(NavigatorButton button)
{
    Status s;
    switch (button) {
    case NavigatorButton::Edit:
        s = m_controller.edit();
        if (s)
            focusFirstEditor();
        break;
    case NavigatorButton::Insert:
    case NavigatorButton::Append:
        s = button == NavigatorButton::Insert ? m_controller.insert() : m_controller.append();
        if (s)
            focusFirstEditor();
        break;
    case NavigatorButton::Post:
        // The navigator takes the focus, so the editor being typed in lets go of its value.
        m_navigator->setFocus();
        // A refused post is reported here and its editor focused. Returning skips the second
        // showFailure at the end.
        s = m_controller.post();
        if (!s) {
            showFailure(s.message());
            if (!m_controller.refusedEditor().isEmpty())
                showEditor(m_controller.refusedEditor());
            return;
        }
        break;
    case NavigatorButton::Cancel:
        s = m_controller.requestCancel();
        break;
    case NavigatorButton::Delete:
        s = m_controller.remove();
        break;
    case NavigatorButton::First:
        m_controller.moveTo(0);
        break;
    case NavigatorButton::Prior:
    case NavigatorButton::PriorPage:
        // Prior is clamped at row 0. PriorPage and NextPage move by one row, exactly like Prior
        // and Next.
        m_controller.moveTo(std::max(0, m_controller.dataset().currentRow() - 1));
        break;
    case NavigatorButton::Next:
    case NavigatorButton::NextPage:
        m_controller.moveTo(m_controller.dataset().currentRow() + 1);
        break;
    case NavigatorButton::Last:
        // Last moves only while the controller is browsing.
        if (m_controller.isBrowsing())
            m_controller.dataset().last();
        break;
    default:
        break;
    }
    if (!s)
        showFailure(s.message());
}

FieldEditor *DataEntryWindow::editor(const QString &name) const
{
    // Control names are searched before field names. With controls A (field X) and X (field Y),
    // editor("X") returns the second.
    for (const BoundEditor &b : m_editors)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return b.editor;
    for (const BoundEditor &b : m_editors)
        if (b.field.compare(name, Qt::CaseInsensitive) == 0)
            return b.editor;
    return nullptr;
}

QTabWidget *DataEntryWindow::tabsOf(const QString &page) const
{
    const auto it = m_pages.constFind(page.toUpper());
    return it == m_pages.constEnd() ? nullptr : it->tabs;
}

void DataEntryWindow::showPage(const QString &name)
{
    // The page's parents come to the front first.
    if (const forms::Page *page = m_controller.declaration().page(name); page && !page->parent.isEmpty())
        showPage(page->parent);
    const auto it = m_pages.constFind(name.toUpper());
    if (it != m_pages.constEnd())
        it->tabs->setCurrentWidget(it->page);
}

void DataEntryWindow::showEditor(const QString &name)
{
    FieldEditor *e = editor(name);
    if (!e)
        return;
    // Every tab on the way down to the editor is brought to the front.
    for (QWidget *w = e->widget(); w && w != this; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (const int index = tabs->indexOf(w); index >= 0)
                tabs->setCurrentIndex(index);
    e->widget()->setFocus(Qt::OtherFocusReason);
}

void DataEntryWindow::focusFirstEditor()
{
    // Editors are tried in build order. The first one the controller lets be edited that is also
    // visible and enabled gets the focus.
    for (const BoundEditor &b : std::as_const(m_editors)) {
        if (!m_controller.isEditable(b.name))
            continue;
        QWidget *w = b.editor->widget();
        if (w->isVisibleTo(this) && w->isEnabled()) {
            showEditor(b.name);
            return;
        }
    }
}

void DataEntryWindow::showFailure(const QString &message)
{
    // A save stopped by a question the user did not answer Yes (FormRecord::stop()).
    if (message.isEmpty())
        return;
    m_controller.dialogs().showError(message);
}

void DataEntryWindow::done(int result)
{
    // requestClose() may refuse, and then the window stays open. Esc, the close button and the
    // controller's own request all come through here.
    if (!m_controller.requestClose())
        return;
    QDialog::done(result);
}

} // namespace zorvat::ui
