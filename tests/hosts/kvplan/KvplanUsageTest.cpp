// The command line: help, options, environment, and what is refused before anything is sent.

#include "KvplanProcess.h"

#include <support/ScriptedServer.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using KvTest::Kvplan;
using KvTest::KvplanRun;
using KvTest::Reply;
using KvTest::ScriptedServer;

namespace {

const QStringList commands =
    KvTest::words("plans show tree create copy rename delete import export nodes todo update save "
                  "delete-nodes respond responses stats quantities rights state");

QString write(const QTemporaryDir& folder, const QByteArray& content)
{
    QFile file(folder.filePath(QStringLiteral("token")));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

void refusedOfTasks()
{
    const QList<QPair<const char*, const char*>> rows{
        {"nodes", "PLAN is missing"},
        {"nodes a/b", "\"a/b\" is no plan identifier"},
        {"nodes p --list mine", "--list takes all, received or post, not \"mine\""},
        {"nodes p --finished --unfinished", "--finished and --unfinished exclude each other"},
        {"nodes p --skip -1", "--skip takes a whole number from 0"},
        {"nodes p --limit 0", "--limit takes a whole number from 1 to 100000, not \"0\""},
        {"nodes p --from 2026-03-05 --to 2026-03-04", "--to 2026-03-04 is before --from 2026-03-05"},
        {"todo p", "unexpected argument \"p\""},
        {"todo --limit many", "--limit takes a whole number"},
        {"update n", "FIELD=VALUE is missing"},
        {"update a?b name=x", "\"a?b\" is no task identifier"},
        {"update n name", "\"name\" is no FIELD=VALUE"},
        {"update n =x", "\"=x\" is no FIELD=VALUE"},
        {"update n nane=x", "there is no field \"nane\" (did you mean \"name\"?)"},
        {"update n startdate=2026-03-05", "(did you mean \"startDate\"?)"},
        {"update n altogether=x", "there is no field \"altogether\";"},
        {"update n name=", "\"name\" cannot be emptied"},
        {"update n remark=", "\"remark\" cannot be emptied"},
        {"update n finishedPercentage=101",
         "\"finishedPercentage\" takes a number from 0 to 100, not \"101\""},
        {"update n finishedPercentage=-1", "takes a number from 0 to 100, not \"-1\""},
        {"update n finishedPercentage=nan", "takes a number from 0 to 100, not \"nan\""},
        {"update n finishedPercentage=inf", "takes a number from 0 to 100, not \"inf\""},
        {"update n finishedPercentage=", "takes a number from 0 to 100, not \"\""},
        {"update n planWorkload=1.5", "\"planWorkload\" takes a whole number, not \"1.5\""},
        {"update n planWorkload=-3", "\"planWorkload\" takes a whole number"},
        {"update n planWorkload=9999999999", "\"planWorkload\" takes a whole number"},
        {"update n isDistributed=perhaps", "\"isDistributed\" takes true or false, not \"perhaps\""},
        {"update n startDate=soon", "\"startDate\" takes a date as in 2026-03-05"},
        {"update n startDate=2026-02-30", "\"startDate\" takes a date"},
        {"update n links=m1", "\"links\" takes a JSON object of lists"},
        {"update n links={\"m1\":[1]}", "\"links\" takes a JSON object of lists"},
        {"update n predecessors={}", "\"predecessors\" takes a JSON array of links"},
        {"update n predecessors=[{\"typ\":1}]", "\"predecessors\" takes a JSON array of links"},
        {"update n userIds=[1]", "\"userIds\" takes a list of identifiers"},
        {"update n milestone=true", "\"milestone\" cannot be changed: the service tells it"},
        {"update n id=n2", "\"id\" cannot be changed"},
        {"update n planId=p2", "\"planId\" cannot be changed: a task stays where it was created"},
        {"update n notes=x", "\"notes\" cannot be changed: the service does not keep it"},
        {"update n name=a name=b", "\"name\" is given twice"},
        {"save p", "FILE is missing"},
        {"save p -", "tasks from the standard input need --yes or --dry-run"},
        {"save p f --rows -1", "--rows takes a whole number from 0"},
        {"delete-nodes", "NODE is missing"},
        {"delete-nodes --yes n1 a%2fb", "\"a%2fb\" is no task identifier"},
        {"delete-nodes --yes n1 ", "NODE is empty"},
        {"respond", "NODE is missing"},
        {"respond n --percent 0", "--percent takes a whole number from 1 to 100"},
        {"respond n --percent 101", "--percent takes a whole number from 1 to 100"},
        {"respond n --percent 1.5", "--percent takes a whole number"},
        {"respond n --start soon", "--start takes a date as in 2026-03-05"},
        {"respond n --finish ", "--finish takes a date as in 2026-03-05"},
        {"respond n --media ,p", "--media takes FILE, FILE,PREVIEW or FILE,PREVIEW,TIME, not \",p\""},
        {"respond n --media f,p,soon", "--media takes FILE"},
        {"respond n --media f,p,1,2", "--media takes FILE"},
        {"respond n --document ", "--document takes the identifier of a document"},
        {"responses n m", "unexpected argument \"m\""},
        {"stats --project ", "no project: give --project"},
        {"quantities --period decade", "--period takes day, week, month or year, not \"decade\""},
        {"rights p", "unexpected argument \"p\""},
        {"state", "PLAN is missing, or --task with --set"},
        {"state --set 1", "--set and --response need --task"},
        {"state --task n", "--task needs --set"},
        {"state p --task n --set 1", "--task names the one task"},
        {"state --task n --set x", "--set takes a whole number"},
        {"state --task a/b --set 1", "--task takes an identifier, not \"a/b\""},
        {"state --task  --set 1", "--task takes an identifier, not \"\""},
    };
    for (const auto& [line, says] : rows)
        QTest::newRow(line) << QString::fromUtf8(line) << QString::fromUtf8(says);
}

} // namespace

class KvplanUsageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpOfTheProgram()
    {
        for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const KvplanRun run = Kvplan().run({option});
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.errors, QByteArray());
            for (const QString& command : commands)
                QVERIFY2(run.text().contains(QStringLiteral("\n  ") + command + QLatin1Char(' ')),
                         qPrintable(command));
        }
    }

    void helpOfEachCommand()
    {
        for (const QString& command : commands) {
            const KvplanRun run = Kvplan().run({command, QStringLiteral("--help")});
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.errors, QByteArray());
            QVERIFY2(run.text().startsWith(QStringLiteral("Usage: kvplan %1 [options]").arg(command)),
                     qPrintable(run.text()));
            for (const char* option : {"--server", "--project", "--token-file", "--timeout", "--help"})
                QVERIFY2(run.text().contains(QLatin1String(option)), option);
            for (const QString& line : run.text().split(QLatin1Char('\n')))
                QVERIFY2(line.size() <= 80, qPrintable(line));
        }
    }

    void version()
    {
        const KvplanRun run = Kvplan().run({QStringLiteral("--version")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^kvplan \\d+\\.\\d+\\.\\d+\nQt 5\\.15\\.\\d+, built with 5\\.15\\.\\d+\n"
                                    "\\S+ \\d+[.\\d]*, [^,\n]+, [^,\n]+\n$"))
                     .match(run.text())
                     .hasMatch(),
                 qPrintable(run.text()));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("says");
        QTest::newRow("no command") << QString() << QStringLiteral("which command?");
        QTest::newRow("unknown command")
            << QStringLiteral("list") << QStringLiteral("there is no command \"list\"");
        QTest::newRow("escape sequence as command")
            << QStringLiteral("\x1b[2J") << QStringLiteral("there is no command \" [2J\"");
        QTest::newRow("unknown option") << QStringLiteral("show p --colour")
                                        << QStringLiteral("unknown option 'colour'; \"kvplan show --help\"");
        QTest::newRow("option without its value")
            << QStringLiteral("show p --server") << QStringLiteral("missing value after '--server'");
        QTest::newRow("JSON where there is none")
            << QStringLiteral("delete p --json") << QStringLiteral("unknown option 'json'");
        QTest::newRow("show, no plan") << QStringLiteral("show") << QStringLiteral("PLAN is missing");
        QTest::newRow("tree, no plan") << QStringLiteral("tree") << QStringLiteral("PLAN is missing");
        QTest::newRow("copy, no plan") << QStringLiteral("copy") << QStringLiteral("PLAN is missing");
        QTest::newRow("delete, no plan") << QStringLiteral("delete") << QStringLiteral("PLAN is missing");
        QTest::newRow("rename, no name") << QStringLiteral("rename p") << QStringLiteral("NAME is missing");
        QTest::newRow("rename, empty name") << QStringLiteral("rename p ") << QStringLiteral("NAME is empty");
        QTest::newRow("create, no name") << QStringLiteral("create") << QStringLiteral("NAME is missing");
        QTest::newRow("import, no file") << QStringLiteral("import") << QStringLiteral("FILE is missing");
        QTest::newRow("export, no file") << QStringLiteral("export p") << QStringLiteral("FILE is missing");
        QTest::newRow("too much") << QStringLiteral("show p q")
                                  << QStringLiteral("unexpected argument \"q\"");
        QTest::newRow("too much for plans")
            << QStringLiteral("plans p") << QStringLiteral("unexpected argument \"p\"");
        // Each of these would ask for another plan than the one it names, or for none.
        for (const char* id : {"a/b", "a?b", "a%2fb", "%41", ".", ".."})
            QTest::newRow(id) << QStringLiteral("delete --yes ") + QLatin1String(id)
                              << QStringLiteral("\"%1\" is no plan identifier").arg(QLatin1String(id));
        QTest::newRow("rows, no number")
            << QStringLiteral("show p --rows few") << QStringLiteral("--rows takes a whole number from 0");
        QTest::newRow("rows, negative") << QStringLiteral("show p --rows -1") << QStringLiteral("not \"-1\"");
        QTest::newRow("rows, fraction")
            << QStringLiteral("show p --rows 1.5") << QStringLiteral("not \"1.5\"");
        QTest::newRow("depth of nothing")
            << QStringLiteral("tree p --depth 0") << QStringLiteral("--depth takes a whole number from 1");
        QTest::newRow("page 0") << QStringLiteral("plans --page 0")
                                << QStringLiteral("--page takes a whole number from 1 to 1000000, not \"0\"");
        QTest::newRow("page size") << QStringLiteral("plans --page-size 1001")
                                   << QStringLiteral("--page-size takes a whole number from 1 to 1000");
        QTest::newRow("time-out of nothing") << QStringLiteral("show p --timeout 0")
                                             << QStringLiteral("--timeout takes a whole number from 1");
        QTest::newRow("time-out beyond numbers")
            << QStringLiteral("show p --timeout 99999999999") << QStringLiteral("not \"99999999999\"");
        QTest::newRow("no such day") << QStringLiteral("plans --from 2026-02-30")
                                     << QStringLiteral(
                                            "--from takes a day as in 2026-03-05, not \"2026-02-30\"");
        QTest::newRow("a day and more")
            << QStringLiteral("plans --to 2026-03-05T10:00") << QStringLiteral("--to takes a day");
        QTest::newRow("a short day") << QStringLiteral("plans --to 2026-3-5")
                                     << QStringLiteral("--to takes a day");
        QTest::newRow("days the wrong way round")
            << QStringLiteral("plans --from 2026-03-05 --to 2026-03-04")
            << QStringLiteral("--to 2026-03-04 is before --from 2026-03-05");
        QTest::newRow("no token file")
            << QStringLiteral("show p --token-file /nowhere/token")
            << QStringLiteral("cannot read the token file \"/nowhere/token\": No such");
        QTest::newRow("a folder as token file") << QStringLiteral("show p --token-file /")
                                                << QStringLiteral("cannot read the token file \"/\": ");
        QTest::newRow("empty token file") << QStringLiteral("show p --token-file /dev/null")
                                          << QStringLiteral("\"/dev/null\" has an empty first line");
        refusedOfTasks();
        for (const char* address : {"planservice", "ftp://127.0.0.1/", "http://", "http://127.0.0.1:99999/",
                                    "http://127.0.0.1/?a=b", "http://127.0.0.1/#a"})
            QTest::newRow(address) << QStringLiteral("show p --server ") + QLatin1String(address)
                                   << QStringLiteral("is no server address; one looks like http://");
        QTest::newRow("empty address") << QStringLiteral("show p --server ")
                                       << QStringLiteral("no server: give --server or set KV_BASE_API");
        QTest::newRow("empty project") << QStringLiteral("plans --project ")
                                       << QStringLiteral("no project: give --project or set KV_PROJECT_ID");
    }

    void refused()
    {
        QFETCH(QString, line);
        QFETCH(QString, says);
        ScriptedServer server; // without a handler: any request is a complaint
        Kvplan kvplan(server.baseUrl());
        kvplan.setEnvironment(QStringLiteral("KV_PROJECT_ID"), QStringLiteral("tower"));
        const KvplanRun run = kvplan.run(line.isEmpty() ? QStringList() : line.split(QLatin1Char(' ')));
        QCOMPARE(run.faultOfFailure(2), QString());
        QVERIFY2(run.error().contains(says), qPrintable(run.error()));
        QCOMPARE(server.requestCount(), 0);
    }

    void refusedEnvironment_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("says");
        QTest::newRow("no server") << QStringLiteral("KV_BASE_API") << QString()
                                   << QStringLiteral("no server: give --server or set KV_BASE_API");
        QTest::newRow("bad server") << QStringLiteral("KV_BASE_API") << QStringLiteral("127.0.0.1:80")
                                    << QStringLiteral("\"127.0.0.1:80/\" is no server address");
        QTest::newRow("no project") << QStringLiteral("KV_PROJECT_ID") << QString()
                                    << QStringLiteral("no project: give --project or set KV_PROJECT_ID");
        QTest::newRow("bad time-out") << QStringLiteral("KV_NETWORK_TIMEOUT_MS") << QStringLiteral("soon")
                                      << QStringLiteral("KV_NETWORK_TIMEOUT_MS takes a whole number from 1");
        QTest::newRow("bad token") << QStringLiteral("KV_ACCESS_TOKEN") << QStringLiteral("secret one")
                                   << QStringLiteral("KV_ACCESS_TOKEN holds a token that cannot be one");
    }

    void refusedEnvironment()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, says);
        ScriptedServer server;
        Kvplan kvplan(server.baseUrl());
        kvplan.setEnvironment(QStringLiteral("KV_PROJECT_ID"), QStringLiteral("tower"));
        kvplan.setEnvironment(name, value);
        const KvplanRun run = kvplan.run({QStringLiteral("plans")});
        QCOMPARE(run.faultOfFailure(2), QString());
        QVERIFY2(run.error().contains(says), qPrintable(run.error()));
        QVERIFY(!run.errors.contains("secret"));
        QCOMPARE(server.requestCount(), 0);
    }

    void passwordsOfAddressesAreNotShown()
    {
        for (const char* address :
             {"ftp://ann:secret@127.0.0.1/", "http://ann:secret@127.0.0.1:99999/", "http://ann:se/cret@/",
              "http://127.0.0.1/?token=secret", "http://[::1/?token=secret"}) {
            const KvplanRun run = Kvplan().run({QStringLiteral("show"), QStringLiteral("p"),
                                                QStringLiteral("--server"), QLatin1String(address)});
            QCOMPARE(run.faultOfFailure(2), QString());
            QVERIFY2(!run.errors.contains("cret"), qPrintable(run.error()));
        }
    }

    void environmentConfigures()
    {
        ScriptedServer server;
        server.enqueue(Reply::json(QJsonArray()));
        Kvplan kvplan(server.baseUrl());
        kvplan.setEnvironment(QStringLiteral("KV_PROJECT_ID"), QStringLiteral("第2期"));
        kvplan.setEnvironment(QStringLiteral("KV_ACCESS_TOKEN"), QStringLiteral("from-environment"));
        const KvplanRun run = kvplan.run({QStringLiteral("plans")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(server.complaint(), QString());
        QCOMPARE(server.lastRequest().decodedPath(), QStringLiteral("/task-service/projects/第2期/plans"));
        QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer from-environment"));
    }

    void optionsWin()
    {
        QTemporaryDir folder;
        ScriptedServer server;
        server.enqueue(Reply::json(QJsonArray()));
        Kvplan kvplan(ScriptedServer::refusingUrl());
        kvplan.setEnvironment(QStringLiteral("KV_PROJECT_ID"), QStringLiteral("other"));
        kvplan.setEnvironment(QStringLiteral("KV_ACCESS_TOKEN"), QStringLiteral("from-environment"));
        kvplan.setEnvironment(QStringLiteral("KV_NETWORK_TIMEOUT_MS"), QStringLiteral("soon"));
        const KvplanRun run =
            kvplan.run({QStringLiteral("plans"), QStringLiteral("--server"), server.baseUrl(),
                        QStringLiteral("--project"), QStringLiteral("tower"), QStringLiteral("--token-file"),
                        write(folder, "from-file\r\nsecond line\n"), QStringLiteral("--timeout"),
                        QStringLiteral("20000")});
        QCOMPARE(run.error(), QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(server.lastRequest().target, QByteArray("/task-service/projects/tower/plans"));
        QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer from-file"));
    }

    void aTokenThatCannotBeOne()
    {
        QTemporaryDir folder;
        for (const QByteArray& token :
             {QByteArray("two secrets"), QByteArray("secret\x7f"), QByteArray("secret\xe7\xac\xac"),
              QByteArray(20000, 'x') + "secret x"}) {
            const KvplanRun run = Kvplan().run({QStringLiteral("show"), QStringLiteral("p"),
                                                QStringLiteral("--token-file"), write(folder, token)});
            QCOMPARE(run.faultOfFailure(2), QString());
            QVERIFY2(run.errors.contains("token that cannot be one"), qPrintable(run.error()));
            QVERIFY2(!run.errors.contains("secret") && !run.errors.contains("xxx"), qPrintable(run.error()));
        }
    }
};

QTEST_GUILESS_MAIN(KvplanUsageTest)
#include "KvplanUsageTest.moc"
