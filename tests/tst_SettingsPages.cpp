// The maintenance pages in the real main window over a real GUIManager, a
// broker and the device simulator: what the pages ask of the services and what
// they show back. Any warning the window's QML logs fails the case.

#include "AppWindow.h"
#include "Common/Config.h"
#include "EventManager.h"
#include "GUIManager.h"
#include "MqttPeer.h"
#include "QuickItems.h"

#include <QDir>
#include <QGuiApplication>
#include <QInputMethod>
#include <QJsonObject>
#include <QQmlProperty>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

const QString Blm = QStringLiteral("kivo/blm");

} // namespace

class TestSettingsPages : public QObject
{
    Q_OBJECT
public:
    static void initMain() { qputenv("QT_IM_MODULE", QByteArrayLiteral("qtvirtualkeyboard")); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyEntryOpens_data();
    void everyEntryOpens();
    void numericKeyboard_data();
    void numericKeyboard();
    void lightThemeReads();
    void scanConfigQr();
    void validatorPageKeepsThePassword();
    void manualVerdictAndReport();

private:
    QObject* context(const char* name) const { return QuickItems::contextObject(m_app.manager()->engine(), name); }
    QQuickItem* menu() const { return QuickItems::page(m_app.window(), QStringLiteral("Settings")); }
    QObject* menuObject(const char* name) const { return menu()->findChild<QObject*>(QLatin1String(name)); }
    QQuickItem* currentPage() const { return menuObject("stack")->property("currentItem").value<QQuickItem*>(); }
    manager::Validator* validator() const { return qobject_cast<manager::Validator*>(context("validatorManager")); }
    QString screen() const { return m_app.window()->property("currentScreen").toString(); }
    bool openEntry(int index);
    bool stackSettled(int depth = 0) const;
    bool backToMenu();
    void click(QQuickItem* item);
    QQuickItem* item(const char* name) const { return QuickItems::find(currentPage(), QLatin1String(name)); }
    QObject* pageObject(const char* name) const { return currentPage()->findChild<QObject*>(QLatin1String(name)); }
    QStringList underVersionLabel(QQuickItem* root) const;
    QQuickItem* openEthernetConfiguration();
    void chooseManualMode();

    AppWindow m_app;
};

void TestSettingsPages::initTestCase()
{
    QVERIFY(m_app.start(QStringLiteral("kivo/#"), {{"gui/locale", "en_IE"}}, true));
    // The self-test report is written to the working directory.
    QVERIFY(QDir::setCurrent(m_app.path()));
    QTRY_VERIFY(!validator()->config()->obuUrl().isEmpty());

    m_app.config()->set("gui/settingsPin", "4321");
    // The PIN page takes the technician in.
    m_app.manager()->setMaintenanceScreen();
    QTRY_COMPARE(screen(), QStringLiteral("Login"));
    m_app.manager()->settingsLoginRequest(QStringLiteral("4321"));
    QTRY_COMPARE(screen(), QStringLiteral("Settings"));
    // The slide between pages is not under test, and each takes a third of a second.
    for (const char* transition : {"pushEnter", "pushExit", "popEnter", "popExit", "replaceEnter", "replaceExit"})
        QVERIFY(QQmlProperty::write(menuObject("stack"), QLatin1String(transition), QVariant::fromValue<QObject*>(nullptr)));
    // More events than the log's page shows at once.
    auto* events = qobject_cast<EventManager*>(context("eventLogManager"));
    for (int i = 0; i < 20; ++i)
        events->push(new Event(QStringLiteral("Test"), QStringLiteral("Event %1").arg(i), QString(),
                               QDateTime::currentDateTime()));
}

// A failed case leaves no sub-page open behind it.
void TestSettingsPages::init()
{
    if (screen() != QLatin1String("Settings"))
        return;
    QMetaObject::invokeMethod(menu(), "reset");
    QVERIFY(backToMenu());
}

void TestSettingsPages::cleanup()
{
    const QStringList warnings = m_app.qmlWarnings();
    m_app.clearQmlWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void TestSettingsPages::everyEntryOpens_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("hint");
    const char* const entries[][2] = {
        {"Validator", "Validator information and settings"},
        {"Diagnostics", "System health and diagnostics"},
        {"Region", "Date, time and language settings"},
        {"Audio", "Adjust audio volume"},
        {"Display", "Adjust display brightness and mode"},
        {"Network", "Configure Ethernet, WiFi and Modem"},
        {"Update", "Check for software and system updates"},
        {"Event Log", "Examine system events and alarms"},
    };
    for (int i = 0; i < 8; ++i)
        QTest::newRow(entries[i][0]) << i << entries[i][0] << entries[i][1];
}

// Each entry opens over the real managers under its title and closes again.
// Neither as it opens nor scrolled to its end does a page put a control or a
// text under the version label, and neither does the menu; the menu's row
// shows the entry's title and hint.
void TestSettingsPages::everyEntryOpens()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, hint);
    QVERIFY(openEntry(index));
    QCOMPARE(QuickItems::find(qobject_cast<QQuickItem*>(menuObject("toolBar")), QStringLiteral("title"))
                 ->property("text").toString(), title);
    QStringList covered = underVersionLabel(currentPage());
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join('\n')));
    QList<QQuickItem*> items = currentPage()->findChildren<QQuickItem*>();
    items << currentPage();
    for (QQuickItem* item : qAsConst(items)) {
        if (!item->inherits("QQuickFlickable"))
            continue;
        const qreal origin = item->property("originY").toReal();
        item->setProperty("contentY", qMax(origin, origin + item->property("contentHeight").toReal() - item->height()));
    }
    m_app.window()->grabWindow();
    covered = underVersionLabel(currentPage());
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join('\n')));
    QVERIFY(backToMenu());

    m_app.window()->grabWindow();
    const QStringList row = QuickItems::shownIn(QuickItems::find(menu(), QStringLiteral("entry_%1").arg(index)),
                                                QRect(0, 0, 480, 800));
    QVERIFY2(row.filter('"' + title + '"').size() == 1 && row.filter('"' + hint + '"').size() == 1,
             qPrintable(row.join('\n')));
    covered = underVersionLabel(menu());
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join('\n')));
}

QStringList TestSettingsPages::underVersionLabel(QQuickItem* root) const
{
    QQuickItem* label = QuickItems::find(m_app.window()->contentItem(), QStringLiteral("versionLabel"));
    return label ? QuickItems::shownIn(root, QuickItems::sceneRect(label)) : QStringList{"no version label"};
}

// The Ethernet configuration page; null when it does not open.
QQuickItem* TestSettingsPages::openEthernetConfiguration()
{
    if (!openEntry(5))
        return nullptr;
    click(item("ethernetTab"));
    if (!QTest::qWaitFor([&] { return pageObject("swipe")->property("currentIndex").toInt() == 1; }))
        return nullptr;
    QMetaObject::invokeMethod(item("configureButton"), "clicked");
    return stackSettled(3) ? currentPage() : nullptr;
}

void TestSettingsPages::chooseManualMode()
{
    // As a choice in the list makes it.
    pageObject("modeBox")->setProperty("currentIndex", 1);
    QMetaObject::invokeMethod(pageObject("modeBox"), "activated", Q_ARG(int, 1));
}

void TestSettingsPages::numericKeyboard_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("field");
    QTest::newRow("IPv4 address") << 5 << "addressField";
    QTest::newRow("spin box") << 4 << "displayOffBox";
}

// Fields that take digits get the keyboard's numeric layout: every key of it
// a technician must press is about 9 mm (50 pixels) square and on the screen.
// Typing on it by touch is the end-to-end test's.
void TestSettingsPages::numericKeyboard()
{
    QFETCH(int, entry);
    QFETCH(QString, field);
    QVERIFY(entry == 5 ? openEthernetConfiguration() != nullptr : openEntry(entry));
    if (entry == 5)
        chooseManualMode();
    // An address row holds its text field; the spin box is the field.
    QQuickItem* input = item(qPrintable(field));
    QQuickItem* text = input->property("field").value<QQuickItem*>();
    click(text ? text : input);
    QQuickItem* keyboard = QuickItems::find(m_app.window()->contentItem(), QStringLiteral("keyboard"));
    QVERIFY(keyboard);
    QTRY_COMPARE(keyboard->property("y").toReal(), keyboard->property("shownY").toReal());
    const auto rectOf = [keyboard](const QString& text, int code = 0) {
        QQuickItem* key = QuickItems::keyboardKey(keyboard, text, code);
        return key ? QuickItems::sceneRect(key) : QRect();
    };
    const auto fits = [&rectOf](const QString& text, int code = 0) {
        const QRect rect = rectOf(text, code);
        return rect.width() >= 50 && rect.height() >= 50 && QRect(0, 0, 480, 800).contains(rect);
    };
    const auto shown = [&rectOf](const QString& text) {
        const QRect rect = rectOf(text);
        return QStringLiteral("%1 at %2,%3 %4x%5, a letter key %6")
            .arg(text).arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
            .arg(rectOf(QStringLiteral("a")).isNull() ? QStringLiteral("absent") : QStringLiteral("present"));
    };
    // The layout is switched, loaded and laid out after the panel has
    // arrived; on a loaded machine that can take seconds.
    QTRY_VERIFY2_WITH_TIMEOUT(fits(QStringLiteral("0")), qPrintable(shown(QStringLiteral("0"))), 30000);
    for (const char* text : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "."})
        QTRY_VERIFY2(fits(QLatin1String(text)), qPrintable(shown(QLatin1String(text))));
    QTRY_VERIFY(fits(QString(), Qt::Key_Backspace));
    QTRY_VERIFY(fits(QString(), Qt::Key_Return));
    // No letters: this is not the full layout.
    QTRY_VERIFY(!QuickItems::keyboardKey(keyboard, QStringLiteral("a")));
    click(QuickItems::keyboardKey(keyboard, QString(), Qt::Key_Return));
    QTRY_VERIFY(!QGuiApplication::inputMethod()->isVisible());
}

// The light theme lays a light surface behind dark text; the dark theme the reverse.
void TestSettingsPages::lightThemeReads()
{
    QVERIFY(openEntry(4));
    QQuickItem* theme = item("themeSwitch");
    // The caption beside the switch: the spread of its pixels' lightness, and the page below the rows.
    QQuickItem* row = theme->parentItem()->parentItem();
    const QRect caption = QuickItems::sceneRect(row).adjusted(0, 0, -row->width() / 2, 0);
    const auto reads = [&](bool light) {
        const QImage image = m_app.window()->grabWindow();
        int darkest = 255, lightest = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y) {
            for (int x = caption.left(); x <= caption.right(); ++x) {
                const int l = image.pixelColor(x, y).lightness();
                darkest = qMin(darkest, l);
                lightest = qMax(lightest, l);
            }
        }
        const int surface = image.pixelColor(240, 780).lightness();
        return lightest - darkest > 120 && (light ? surface > 200 : surface < 80);
    };
    click(theme);
    QTRY_VERIFY(!theme->property("checked").toBool());
    QTRY_VERIFY(reads(true));
    click(theme);
    QTRY_VERIFY(theme->property("checked").toBool());
    QTRY_VERIFY(reads(false));
}

// No transition running, and at `depth` when one is given.
bool TestSettingsPages::stackSettled(int depth) const
{
    QObject* stack = menuObject("stack");
    return QTest::qWaitFor([&] {
        return !stack->property("busy").toBool() && (!depth || stack->property("depth").toInt() == depth);
    });
}

bool TestSettingsPages::openEntry(int index)
{
    if (!stackSettled())
        return false;
    QMetaObject::invokeMethod(menu(), "openEntry", Q_ARG(QVariant, index));
    if (!stackSettled(2))
        return false;
    // Taps need the page laid out: a grab polishes and draws it.
    m_app.window()->grabWindow();
    return true;
}

bool TestSettingsPages::backToMenu()
{
    QObject* stack = menuObject("stack");
    for (int i = 0; i < 3 && stack->property("depth").toInt() > 1; ++i) {
        if (!stackSettled())
            return false;
        QMetaObject::invokeMethod(menuObject("backButton"), "clicked");
    }
    return stackSettled(1);
}

void TestSettingsPages::click(QQuickItem* item)
{
    QVERIFY(item);
    QTest::mouseClick(m_app.window(), Qt::LeftButton, Qt::NoModifier, QuickItems::sceneRect(item).center());
}

// The reader is on while the prompt is open and off after it, and a
// configuration code read meanwhile is applied and listed in the prompt.
void TestSettingsPages::scanConfigQr()
{
    QObject* popup = menuObject("configPopup");
    QMetaObject::invokeMethod(menuObject("scanConfigItem"), "triggered");
    QTRY_VERIFY(popup->property("opened").toBool());
    QTRY_VERIFY(validator()->barcode()->enabled());

    m_app.peer()->publish(Blm + "/barcode/maintenance/scanned",
                          QJsonObject{{"validator", QJsonObject{{"obc", "http://tech:Obc-x7Lm2@10.1.1.1:9000"}}}});
    // Shown without its password.
    QTRY_COMPARE(popup->property("text").toString(),
                 QStringLiteral("CONFIGURATION APPLIED\nOBC : http://tech@10.1.1.1:9000"));
    // The service takes the address and reports it back.
    QTRY_COMPARE(validator()->config()->obuUrl().host(), QStringLiteral("10.1.1.1"));

    const int disables = m_app.peer()->size();
    QMetaObject::invokeMethod(popup, "close");
    QVERIFY(m_app.peer()->waitFor("kivo/barcode/disable", MqttPeer::WaitMillis, disables));
    QTRY_VERIFY(!validator()->barcode()->enabled());
}

// The page shows the on-board computer's URL without its password; a new
// address typed without one keeps the stored password.
void TestSettingsPages::validatorPageKeepsThePassword()
{
    QVERIFY(openEntry(0));
    QMetaObject::invokeMethod(item("configureButton"), "clicked");
    QVERIFY(stackSettled(3));
    QQuickItem* field = item("urlField");
    const QUrl stored = validator()->config()->obuUrl();
    QVERIFY(!stored.password().isEmpty());
    const QString shown = field->property("text").toString();
    QCOMPARE(shown, stored.toString(QUrl::RemovePassword));
    QVERIFY(!shown.contains(stored.password()));
    QUrl edited(shown);
    edited.setPort(1999);
    field->setProperty("text", edited.toString());
    const int from = m_app.peer()->size();
    click(item("saveButton"));
    const QJsonObject blm = m_app.peer()->waitJson(Blm + "/config/set", from).value("blm").toObject();
    QCOMPARE(blm.value("obu_port").toInt(), 1999);
    QCOMPARE(blm.value("obu_password").toString(), stored.password());
}

// A technician's verdict in its popup, then the self-test report with its code.
void TestSettingsPages::manualVerdictAndReport()
{
    QVERIFY(openEntry(1));
    click(item("test_Buzzer"));
    QObject* question = pageObject("testPopup");
    QTRY_VERIFY(question->property("opened").toBool());
    click(QuickItems::find(question->property("contentItem").value<QQuickItem*>(), QStringLiteral("popupYes")));
    QTRY_VERIFY(m_app.manager()->diagnostics()->buzzer() == QLatin1String("OK") && !question->property("visible").toBool());
    QObject* report = pageObject("reportPopup");
    const int from = m_app.peer()->size();
    click(item("test_FINISH"));
    QTRY_VERIFY(report->property("opened").toBool());
    const QString text = report->property("text").toString();
    QVERIFY2(text.startsWith(QLatin1String("Test report saved successfully:\n")), qPrintable(text));
    // The saved report goes out once, for the fleet.
    QVERIFY(m_app.peer()->waitJson(QStringLiteral("kivo/ui/report"), from)["text"].toString().contains("DEVICE TEST REPORT"));
    // A phone reads the code off the screen: whole, sharp modules of five pixels or more.
    QQuickItem* code = QuickItems::find(m_app.window()->contentItem(), QStringLiteral("codeImage"));
    QVERIFY(code->property("moduleSize").toInt() >= 5);
    QVERIFY(!code->property("smooth").toBool());

    QMetaObject::invokeMethod(report, "close");
    QVERIFY(stackSettled(1));
}

QTEST_MAIN(TestSettingsPages)
#include "tst_SettingsPages.moc"
