#include "Simulator.h"

#include "Model/DenyReason.h"

#include "TransactionFactory.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

const QString AppStatus = QStringLiteral("kivo/ui/status");
const int AppSubscribeMillis = 500;

void say(const QString& text)
{
    qInfo().noquote().nospace() << "[Simulator] " << text;
}

// "valid" (or nothing), "already" or "deny <id>"; -1 when unreadable.
int denyReason(const QStringList& args, int alreadyValidated)
{
    if (args.isEmpty() || args.first() == QLatin1String("valid"))
        return 0;
    if (args.first() == QLatin1String("already") && args.size() == 1)
        return alreadyValidated;
    bool ok = false;
    const int id = args.size() == 2 && args.first() == QLatin1String("deny") ? args.at(1).toInt(&ok) : 0;
    return ok && id > 0 ? id : -1;
}

QJsonObject demoConfigurationBarcode()
{
    return {{"validator", QJsonObject{{"obc", "mqtt://validator:secret@obu.local:1883"}}},
            {"network", QJsonObject{{"eth0", QJsonObject{{"method", "manual"},
                                                         {"address", "192.168.10.80"},
                                                         {"netmask", "255.255.255.0"},
                                                         {"gateway", "192.168.10.1"},
                                                         {"dns0", "192.168.10.1"},
                                                         {"dns1", "9.9.9.9"}}}}}};
}

bool onOff(const QStringList& args, const QString& on, const QString& off, bool* value)
{
    if (args.size() != 1 || (args.first() != on && args.first() != off))
        return false;
    *value = args.first() == on;
    return true;
}

} // namespace

const QString Simulator::CommandTopic = QStringLiteral("kivo/simulator/command");

Simulator::Simulator(QObject* parent)
    : QObject(parent),
      m_validation(QStringLiteral("kivo/blm")),
      m_board(QStringLiteral("kivo/board")),
      m_inspector(QStringLiteral("kivo/inspector")),
      m_network(QStringLiteral("kivo/network")),
      m_time(QStringLiteral("kivo/device/clock/ntp")),
      m_update(QStringLiteral("kivo/device"))
{
    connect(&m_time, &TimeService::ntpChanged, this, &Simulator::onNtpChanged);
    connect(&m_control, &manager::MqttClient::received, this, &Simulator::onControlReceived);
    m_control.subscribe(CommandTopic, 0);
    m_control.subscribe(AppStatus, 0);
    addCommands();
}

QList<SimulatedService*> Simulator::services()
{
    return {&m_validation, &m_board, &m_inspector, &m_network, &m_time, &m_update};
}

void Simulator::start(const QString& host, quint16 port)
{
    say(QStringLiteral("Broker %1:%2; type 'help' or publish commands on %3").arg(host).arg(port).arg(CommandTopic));
    m_control.setHostname(host);
    m_control.setPort(port);
    m_control.setRetryMillis(1000);
    m_control.setClientId(QStringLiteral("quillon-simulator-control-%1").arg(QCoreApplication::applicationPid()));
    m_control.connect();
    for (SimulatedService* service : services())
        service->start(host, port);
}

void Simulator::addCommands()
{
    m_commands = {
        {"help", "help", [this](const QStringList&) { printHelp(); return true; }},
        {"tap", "tap [valid [type] | already | deny <id>]", [this](const QStringList& a) { return tap(a); }},
        {"scan", "scan [valid | already | deny <id>]", [this](const QStringList& a) { return scan(a); }},
        {"retry", "retry", [this](const QStringList& a) {
             if (!a.isEmpty())
                 return false;
             m_validation.askRetry();
             return true;
         }},
        {"barcode", "barcode [<json>]   (configuration barcode; without JSON a demo code)",
         [this](const QStringList& a) { return scanConfiguration(a); }},
        {"ignition", "ignition on|off", [this](const QStringList& a) {
             bool on = false;
             if (!onOff(a, "on", "off", &on))
                 return false;
             m_board.setIgnition(on);
             return true;
         }},
        {"service", "service validation|board|inspector|network|time|update online|offline",
         [this](const QStringList& a) { return setServiceOnline(a); }},
        {"validator", "validator online|init|noroute|rfid-error|rfid-update|degraded [obu|qr|both]",
         [this](const QStringList& a) { return setValidatorHealth(a); }},
        {"board", "board ok|fault", [this](const QStringList& a) {
             bool ok = false;
             if (!onOff(a, "ok", "fault", &ok))
                 return false;
             m_board.setFaulty(!ok);
             return true;
         }},
        {"network", "network up|down", [this](const QStringList& a) {
             bool up = false;
             if (!onOff(a, "up", "down", &up))
                 return false;
             m_network.setLinkUp(up);
             return true;
         }},
        {"ntp", "ntp on|off|synced|unsynced|server <host>", [this](const QStringList& a) { return setNtp(a); }},
        {"update", "update available [<version>] | none | start", [this](const QStringList& a) { return setUpdate(a); }},
        {"quit", "quit", [this](const QStringList&) { emit quitRequested(); return true; }},
    };
}

void Simulator::printHelp() const
{
    say(QStringLiteral("Commands:"));
    for (const Command& c : m_commands)
        say(QStringLiteral("  ") + c.usage);
    QStringList types;
    for (const auto& t : TransactionFactory::cardTypes())
        types << QStringLiteral("%1 %2").arg(t.first).arg(t.second);
    say(QStringLiteral("Card product types (default %1): ").arg(TransactionFactory::DefaultCardType)
        + types.join(QStringLiteral(", ")));
    say(QStringLiteral("'already' denies a card with %1 and a ticket with %2. Deny reasons:")
            .arg(DenyReason::CardAlreadyValidated)
            .arg(DenyReason::TicketAlreadyValidated));
    for (const DenyReason::Entry& r : DenyReason::table()) {
        const QString ids = r.first == r.last ? QString::number(r.first) : QStringLiteral("%1-%2").arg(r.first).arg(r.last);
        say(QStringLiteral("  %1 %2").arg(ids, QLatin1String(r.text)));
    }
}

bool Simulator::execute(const QString& line)
{
    QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    const QString verb = words.takeFirst().toLower();
    // JSON keeps its spaces and case.
    if (verb == QLatin1String("barcode") && !words.isEmpty())
        words = QStringList{line.simplified().section(QLatin1Char(' '), 1)};
    for (const Command& c : m_commands) {
        if (c.verb != verb)
            continue;
        if (c.run(words))
            return true;
        say(QStringLiteral("WARN: Usage: ") + c.usage);
        return false;
    }
    say(QStringLiteral("WARN: Unknown command '%1'; type 'help'").arg(verb));
    return false;
}

bool Simulator::tap(const QStringList& args)
{
    int type = TransactionFactory::DefaultCardType;
    QStringList outcome = args;
    if (args.size() == 2 && args.first() == QLatin1String("valid")) {
        bool ok = false;
        type = args.at(1).toInt(&ok);
        if (!ok)
            return false;
        outcome = QStringList{};
    }
    const int deny = denyReason(outcome, DenyReason::CardAlreadyValidated);
    if (deny < 0)
        return false;
    m_validation.tapCard(type, deny);
    return true;
}

bool Simulator::scan(const QStringList& args)
{
    const int deny = denyReason(args, DenyReason::TicketAlreadyValidated);
    if (deny < 0)
        return false;
    m_validation.scanTicket(deny);
    return true;
}

bool Simulator::scanConfiguration(const QStringList& args)
{
    if (args.isEmpty()) {
        m_validation.scanConfiguration(demoConfigurationBarcode());
        return true;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(args.first().toUtf8(), &error);
    if (!doc.isObject()) {
        say(QStringLiteral("WARN: Not a JSON object: ") + error.errorString());
        return false;
    }
    m_validation.scanConfiguration(doc.object());
    return true;
}

bool Simulator::setServiceOnline(const QStringList& args)
{
    bool online = false;
    if (args.size() != 2 || !onOff(args.mid(1), "online", "offline", &online))
        return false;
    for (SimulatedService* service : services()) {
        if (service->name().compare(args.first(), Qt::CaseInsensitive) == 0) {
            service->setOnline(online);
            return true;
        }
    }
    return false;
}

bool Simulator::setValidatorHealth(const QStringList& args)
{
    using Health = ValidationService::Health;
    static const QList<QPair<QString, Health>> healths{{"online", Health::Online},
                                                       {"init", Health::Init},
                                                       {"noroute", Health::NoRoute},
                                                       {"rfid-error", Health::RfidError},
                                                       {"rfid-update", Health::RfidUpdating}};
    if (args.isEmpty())
        return false;
    if (args.first() == QLatin1String("degraded")) {
        const QString what = args.value(1, QStringLiteral("obu"));
        if (args.size() > 2 || (what != "obu" && what != "qr" && what != "both"))
            return false;
        m_validation.setDegraded(what != QLatin1String("qr"), what != QLatin1String("obu"));
        return true;
    }
    for (const auto& h : healths) {
        if (args.size() == 1 && h.first == args.first()) {
            m_validation.setHealth(h.second);
            return true;
        }
    }
    return false;
}

bool Simulator::setNtp(const QStringList& args)
{
    if (args.size() == 2 && args.first() == QLatin1String("server")) {
        m_time.setServer(args.at(1));
        return true;
    }
    if (args.size() != 1)
        return false;
    const QString what = args.first();
    if (what == QLatin1String("on") || what == QLatin1String("off"))
        m_time.setEnabled(what == QLatin1String("on"));
    else if (what == QLatin1String("synced") || what == QLatin1String("unsynced"))
        m_time.setSynced(what == QLatin1String("synced"));
    else
        return false;
    return true;
}

bool Simulator::setUpdate(const QStringList& args)
{
    if (args.isEmpty() || args.size() > 2)
        return false;
    const QString what = args.first();
    if (what == QLatin1String("available"))
        m_update.setPending(args.value(1, QStringLiteral("1.1.0")));
    else if (what == QLatin1String("none") && args.size() == 1)
        m_update.setPending(QString());
    else if (what == QLatin1String("start") && args.size() == 1)
        m_update.install();
    else
        return false;
    return true;
}

// The validation service loses its time source with the NTP client.
void Simulator::onNtpChanged()
{
    using Ntp = ValidationService::Ntp;
    if (!m_time.enabled())
        m_validation.setNtp(Ntp::Unknown);
    else
        m_validation.setNtp(m_time.synced() ? Ntp::Synced : Ntp::Lost);
}

// An application that comes up after the services hears their state at once.
void Simulator::onControlReceived(const QByteArray& payload, const QByteArray& topic)
{
    if (topic == CommandTopic.toUtf8()) {
        const QString line = QString::fromUtf8(payload).trimmed();
        say(QStringLiteral("<- command: ") + line);
        execute(line);
        return;
    }
    if (topic != AppStatus.toUtf8())
        return;
    const bool online = QJsonDocument::fromJson(payload).object().value(QStringLiteral("service")).toBool();
    if (online == m_appOnline)
        return;
    m_appOnline = online;
    say(online ? QStringLiteral("The application is online") : QStringLiteral("The application went offline"));
    if (!online)
        return;
    // It announces itself before its subscriptions are renewed: give them a moment.
    QTimer::singleShot(AppSubscribeMillis, this, [this] {
        for (SimulatedService* service : services()) {
            if (service->isOnline())
                service->publishState();
        }
    });
}
