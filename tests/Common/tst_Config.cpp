#include "Common/Config.h"
#include "Common/Secrets.h"
#include "GUIManager.h"

#include "LogCapture.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QVariantMap Defaults = {
    { "mqtt/host", QStringLiteral("localhost") },
    { "mqtt/port", 1883 },
    { "log/stderr", true },
};

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

class TestConfig : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); m_path = m_dir.filePath(QString::number(++m_count) + ".conf"); }

    void freshFileHoldsTypedDefaults()
    {
        Config { m_path, GUIManager::Defaults };
        QVERIFY(QFile::exists(m_path));
        // Reopened over the file's text, every default keeps its value and type.
        Config reopened(m_path, GUIManager::Defaults);
        QCOMPARE(reopened.keys(), GUIManager::Defaults.keys());
        for (auto it = GUIManager::Defaults.cbegin(); it != GUIManager::Defaults.cend(); ++it) {
            QCOMPARE(reopened.get(it.key()), it.value());
            QCOMPARE(reopened.get(it.key()).userType(), it.value().userType());
        }
    }

    void setAndOverrides()
    {
        Config config(m_path, Defaults);
        QSignalSpy changed(&config, &Config::configChanged);
        config.addOverrides({ { "mqtt/port", 1 } });
        config.addOverrides({ { "mqtt/port", 2 }, { "only/override", "o" } });
        QCOMPARE(config.get("mqtt/port"), QVariant(2));
        QCOMPARE(config.get("only/override"), QVariant("o"));
        QVERIFY(!config.keys().contains("only/override"));

        // An equal value (even as text) is no change: no signal, no write, override kept.
        QFile::remove(m_path);
        config.set("mqtt/port", QStringLiteral("1883"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!QFile::exists(m_path));
        QCOMPARE(config.get("mqtt/port"), QVariant(2));

        config.set("mqtt/port", 1900);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toMap(), (QVariantMap { { "mqtt/port", 1900 } }));
        QCOMPARE(config.get("mqtt/port"), QVariant(1900));
        QCOMPARE(QSettings(m_path, QSettings::IniFormat).value("mqtt/port").toString(), QString("1900"));
    }

    void printAlignsColumnsAndHidesSecrets()
    {
        writeFile(m_path, "[mqtt]\npassword=hunter2\n[gui]\nsettingsPin=24681357\n");
        Config config(m_path, GUIManager::Defaults, GUIManager::Rules);
        config.addOverrides({ { "log/stderr", false } });
        LogCapture log;
        config.print();
        // Values in force, overrides included, in one aligned column.
        int width = 0;
        for (const QString& key : GUIManager::Defaults.keys())
            width = qMax(width, key.size());
        const auto line = [width](const char* key, const char* value) {
            return QStringLiteral("[Config]  %1 : %2").arg(QLatin1String(key), -width).arg(QLatin1String(value));
        };
        QVERIFY(log.contains(line("log/stderr", "false")));
        QVERIFY(log.contains(line("mqtt/password", "********")));
        QVERIFY(log.contains(line("gui/settingsPin", "********")));
        const QByteArray logged = log.texts().join('\n').toUtf8()
            + QJsonDocument(QJsonObject::fromVariantMap(
                  config.printable({ { "gui/settingsPin", "11223344" }, { "gui/locale", "en_IE" } }))).toJson();
        QVERIFY(logged.contains("en_IE"));
        // Everyone else reads the settings without them.
        const QByteArray published = QJsonDocument(config.toPublicJson()).toJson();
        QVERIFY(published.contains("localhost"));
        for (const char* secret : { "hunter2", "24681357", "11223344" })
            QVERIFY2(!logged.contains(secret) && !published.contains(secret), secret);
        QVERIFY(!published.contains("settingsPin") && !published.contains("password"));
    }

    // Whatever brings a value, the rules decide: the file at start, a
    // setter, a change set. A refused value is not stored, the file stays
    // as it was, and the warning names the key only.
    void rulesRefuseValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("wildcard base") << "mqtt/base" << QVariant("kivo/#");
        QTest::newRow("single-level wildcard") << "mqtt/base" << QVariant("kivo/+");
        QTest::newRow("empty level") << "topics/board" << QVariant("kivo//board");
        QTest::newRow("a service's base as its own") << "mqtt/base" << QVariant("kivo/blm");
        QTest::newRow("base over the services") << "mqtt/base" << QVariant("kivo");
        QTest::newRow("empty PIN") << "gui/settingsPin" << QVariant("");
        QTest::newRow("PIN with letters") << "gui/settingsPin" << QVariant("12a4");
        QTest::newRow("PIN too long") << "gui/settingsPin" << QVariant("123456789");
        QTest::newRow("port out of range") << "mqtt/port" << QVariant(70000);
        QTest::newRow("negative delay") << "gui/shutdownDelaySec" << QVariant(-5);
        QTest::newRow("fraction") << "gui/displayOffMin" << QVariant(2.5);
        QTest::newRow("image from afar") << "gui/screenSaverImg" << QVariant("http://example.net/ad.png");
        QTest::newRow("no colour") << "gui/screenSaverBg" << QVariant("not-a-colour");
        QTest::newRow("serial from a device") << "gui/deviceId" << QVariant("/dev/zero");
        QTest::newRow("relative serial path") << "gui/deviceId" << QVariant("serialnumber");
        QTest::newRow("not a boolean") << "gui/showErrorDesc" << QVariant("maybe");
        QTest::newRow("blank in host") << "mqtt/host" << QVariant("evil host");
    }

    void rulesRefuseValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const QString group = key.section('/', 0, 0);
        const QString name = key.section('/', 1);
        const QByteArray bad = "[" + group.toUtf8() + "]\n" + name.toUtf8() + "=" + value.toString().toUtf8() + "\n";
        writeFile(m_path, bad);
        LogCapture log;
        Config config(m_path, GUIManager::Defaults, GUIManager::Rules);
        QSignalSpy changed(&config, &Config::configChanged);
        QCOMPARE(config.get(key), GUIManager::Defaults.value(key));
        config.set(key, value);
        config.fromJson(QJsonObject{ { group, QJsonObject{ { name, QJsonValue::fromVariant(value) } } } });
        QCOMPARE(config.get(key), GUIManager::Defaults.value(key));
        QCOMPARE(changed.count(), 0);
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bad);
        QCOMPARE(log.count("[Config] WARN: Value refused for key : " + key), 3);
        if (!value.toString().isEmpty())
            QVERIFY(!log.texts().join('\n').contains(value.toString()));
    }

    void payloadsAreRedacted_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("secret");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("PIN member") << QByteArray("{\"gui\": {\"settingsPin\": \"24681357\", \"locale\": \"el_GR\"}}")
                                    << QByteArray("24681357") << QByteArray("el_GR");
        QTest::newRow("password member") << QByteArray("{\"blm\": {\"obu_password\": \"Obc-x7Lm2\", \"obu_host\": \"o.local\"}}")
                                         << QByteArray("Obc-x7Lm2") << QByteArray("o.local");
        QTest::newRow("URL in an array") << QByteArray("[{\"obc\": \"mqtt://tech:Obc-x7Lm2@10.1.1.1:9000\"}]")
                                         << QByteArray("Obc-x7Lm2") << QByteArray("mqtt://tech@10.1.1.1:9000");
        QTest::newRow("URL in plain text") << QByteArray("connect http://u:Pw-9f3kQ7@host/x now")
                                           << QByteArray("Pw-9f3kQ7") << QByteArray("http://u@host/x now");
        QTest::newRow("nothing to hide") << QByteArray("{\"pin\": \"\"}") << QByteArray("\x01") << QByteArray("{\"pin\": \"\"}");
    }

    void payloadsAreRedacted()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, secret);
        QFETCH(QByteArray, kept);
        const QByteArray redacted = Secrets::redacted(payload);
        QVERIFY2(!redacted.contains(secret), redacted);
        QVERIFY2(redacted.contains(kept), redacted);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_count = 0;
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_Config.moc"
