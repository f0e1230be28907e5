// What the store on PostgreSQL promises beyond what all stores do. Runs with KV_TEST_DATABASE only.

#include "PlanRequests.h"
#include "ServiceProcess.h"
#include "store/Migrations.h"
#include "store/OpenStore.h"
#include "store/PostgresAddress.h"
#include "store/PostgresDatabase.h"
#include "store/SqlStore.h"

#include <QUrlQuery>
#include <QtTest>

#include <thread>

using namespace PlanService;
using namespace KvTest;

namespace {

std::unique_ptr<PostgresDatabase> connected(const QString& database)
{
    return std::make_unique<PostgresDatabase>(readPostgresAddress(database));
}

QString refusal(const QString& database, MissingDatabase missing = MissingDatabase::Create)
{
    try {
        openStore(database, missing);
    } catch (const StoreError& error) {
        return error.message();
    }
    return QString();
}

QByteArray json(const char* text)
{
    return QByteArray(text);
}

/// Ends every connection of the service, as a restart of the server does.
void endConnections(PostgresDatabase& database, const QString& applicationName)
{
    database.value("SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity"
                   " WHERE application_name = ? AND pid <> pg_backend_pid()"_s,
                   {applicationName});
}

} // namespace

class TestPostgres : public QObject
{
    Q_OBJECT

private:
    QString m_server = qEnvironmentVariable("KV_TEST_DATABASE");

private Q_SLOTS:
    void initTestCase() { QVERIFY2(FreshDatabase::isPostgres(), "run me as ctest does"); }

    void readsAddresses()
    {
        const PostgresAddress full = readPostgresAddress(
            "postgresql://ann%40site:p%3A%2Fss%27@db.example:5433/plans?sslmode=verify-full&host=/run/pg"_s);
        QCOMPARE(full.user, "ann@site"_s);
        QCOMPARE(full.password, "p:/ss'"_s);
        QCOMPARE(full.host, "/run/pg"_s);
        QCOMPARE(full.port, 5433);
        QCOMPARE(full.database, "plans"_s);
        QCOMPARE(full.options, "sslmode='verify-full' connect_timeout='5' application_name='planservice'"_s);
        QCOMPARE(full.name, "postgresql://ann%40site@db.example:5433/plans"_s);
        const PostgresAddress least = readPostgresAddress("postgres:///plans"_s);
        QCOMPARE(least.host, QString());
        QCOMPARE(least.port, -1);
        QVERIFY(isPostgresAddress("postgresql://h/d"_s) && !isPostgresAddress("/home/a/postgresql.db"_s));
    }

    void refusesAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no database") << "postgresql://ann:secret@host"_s
                                     << "names no database"_s;
        QTest::newRow("no slashes") << "postgresql:plans"_s
                                    << "cannot be read"_s;
        QTest::newRow("bad port") << "postgresql://ann:secret@host:99999/plans"_s
                                  << "cannot be read"_s;
        QTest::newRow("option with a semicolon") << "postgresql://ann:secret@host/plans?options=a%3Bb"_s
                                                 << "';' in its option 'options'"_s;
        QTest::newRow("odd option") << "postgresql://ann:secret@host/plans?a'%20b=c"_s
                                    << "an option with the name"_s;
    }
    void refusesAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        const QString message = refusal(address);
        QVERIFY2(message.contains(reason) && message.contains("postgresql://user@host:5432/database"_s),
                 qPrintable(message));
        QVERIFY(!message.contains("secret"_s));
    }

    void tellsNoPassword()
    {
        QUrl wrong(FreshDatabase().name());
        wrong.setPassword("hush-hush"_s);
        const QString database = wrong.toString(QUrl::FullyEncoded);
        const ServiceRun run = ServiceProcess::run({"seed"_s, "--database"_s, database});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.startsWith("planservice seed: cannot connect to database 'postgresql://"),
                 run.errors.constData());
        QCOMPARE(run.errors.count('\n'), 1);
        QVERIFY(!run.errors.contains("hush-hush"));
    }

    void showsNoPasswordAmongTheProcesses()
    {
        ServiceProcess service;
        service.seed({"--floors"_s, "1"_s});
        QVERIFY2(service.start(), qPrintable(service.failure()));
        QFile shown("/proc/%1/cmdline"_s.arg(service.processId()));
        QVERIFY(shown.open(QIODevice::ReadOnly));
        const QByteArray command = shown.readAll();
        const QByteArray password = QUrl(m_server).password().toUtf8();
        QVERIFY(!password.isEmpty());
        QVERIFY2(command.contains("postgresql://") && !command.contains(password), command.constData());
        QVERIFY(!service.log().contains(password));
    }

    void takesThePasswordFromTheEnvironment()
    {
        ServiceProcess service;
        QUrl url(service.database());
        const QString password = url.password();
        url.setPassword(QString());
        const QStringList seed{"seed"_s, "--database"_s, url.toString(QUrl::FullyEncoded)};
        qputenv("PGPASSWORD", password.toUtf8());
        QCOMPARE(ServiceProcess::run(seed).exitCode, 0);
        QTemporaryDir folder;
        QFile file(folder.filePath("pass"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("*:*:*:*:" + password.toUtf8() + '\n');
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qunsetenv("PGPASSWORD");
        QCOMPARE(ServiceProcess::run(seed + QStringList{"--if-missing"_s}).exitCode, 1);
        qputenv("PGPASSFILE", file.fileName().toUtf8());
        QCOMPARE(ServiceProcess::run(seed + QStringList{"--if-missing"_s}).exitCode, 0);
        qunsetenv("PGPASSFILE");
    }

    void leavesForeignDatabasesAlone()
    {
        FreshDatabase fresh;
        QVERIFY2(refusal(fresh.name(), MissingDatabase::Refuse).contains("is empty"_s),
                 qPrintable(refusal(fresh.name(), MissingDatabase::Refuse)));
        const auto other = connected(fresh.name());
        other->execute("CREATE TABLE notes (a TEXT)"_s);
        QVERIFY(refusal(fresh.name()).contains("not a planservice database"_s));
        QCOMPARE(other->schemaVersion(), 0);
        QCOMPARE(other->value("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()"_s).toInt(),
                 1);
        other->execute("DROP TABLE notes"_s);
    }

    void refusesANewerSchema()
    {
        FreshDatabase fresh;
        openStore(fresh.name(), MissingDatabase::Create);
        connected(fresh.name())->setSchemaVersion(9999);
        QVERIFY(refusal(fresh.name()).contains("schema version 9999"_s));
    }

    void hasTheVersionsOfSqlite()
    {
        QCOMPARE(postgresMigrations().last().version, migrations().last().version);
    }

    void migratesOnceHoweverManyStart()
    {
        FreshDatabase fresh;
        const QString name = fresh.name();
        std::vector<std::thread> threads;
        std::vector<int> versions(8, 0);
        for (int& version : versions) {
            threads.emplace_back(
                [&version, name] { version = openStore(name, MissingDatabase::Create)->schemaVersion(); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        QCOMPARE(versions, std::vector<int>(8, postgresMigrations().last().version));
        QCOMPARE(connected(name)->value("SELECT count(*) FROM planserviceSchema"_s).toInt(),
                 postgresMigrations().size());
    }

    void undoesAFailedStep()
    {
        FreshDatabase fresh;
        const auto database = connected(fresh.name());
        const Migration broken{99, {"CREATE TABLE half (a TEXT)"_s, "CREATE NONSENSE"_s}};
        QVERIFY_EXCEPTION_THROWN(migrate(*database, postgresMigrations() + QList<Migration>{broken}),
                                 StoreError);
        QCOMPARE(database->schemaVersion(), postgresMigrations().last().version);
        QVERIFY(database->value("SELECT to_regclass('half')"_s).toString().isEmpty());
    }

    void twoProcessesKeepEachOthersEdits()
    {
        ServiceProcess first;
        const QJsonObject seeded = first.seed({"--floors"_s, "1"_s});
        QVERIFY2(first.start(), qPrintable(first.failure()));
        ServiceProcess second;
        QVERIFY2(second.start({"--database"_s, first.database()}), qPrintable(second.failure()));
        RawHttp one(first.port());
        RawHttp two(second.port());
        const QByteArray plan = "/task-service/plans/" + seeded.value("planId"_s).toString().toLatin1();
        const QJsonArray tasks = objectOf(one.get(plan)).value("tasks"_s).toArray();
        const QByteArray node = "/task-service/planNodes/" + idOf(tasks.at(3).toObject());
        for (int round = 0; round < 30; ++round) {
            const QString remark = "r%1"_s.arg(round);
            const auto put = [&node](const QJsonObject& changes) {
                const QByteArray body = jsonOf(changes);
                return "PUT " + node +
                       " HTTP/1.1\r\nHost: h\r\nContent-Length: " + QByteArray::number(body.size()) +
                       "\r\n\r\n" + body;
            };
            one.send(put({{"remark"_s, remark}}));
            two.send(put({{"planWorkload"_s, round}}));
            QCOMPARE(one.read().status, 200);
            QCOMPARE(two.read().status, 200);
            const QJsonObject both = objectOf(one.get(node));
            QCOMPARE(both.value("remark"_s).toString(), remark);
            QCOMPARE(both.value("planWorkload"_s).toInt(-1), round);
        }
    }

    void doesAgainWhatOthersGotInTheWayOf()
    {
        ServiceProcess service;
        const QByteArray planId = service.seed({"--floors"_s, "1"_s}).value("planId"_s).toString().toLatin1();
        QVERIFY2(service.start(), qPrintable(service.failure()));
        RawHttp http(service.port());
        const QJsonArray tasks =
            objectOf(http.get("/task-service/plans/" + planId)).value("tasks"_s).toArray();
        const QString here = tasks.at(1).toObject().value("_id"_s).toString();
        const QString there = tasks.at(2).toObject().value("_id"_s).toString();
        const auto other = connectStore(service.database());
        const auto watcher = connected(service.database());
        other->begin();
        QVERIFY(other->planNode(there));
        const QByteArray body =
            QJsonDocument(QJsonArray{QJsonObject{{"_id"_s, here}, {"remark"_s, "mine"_s}},
                                     QJsonObject{{"_id"_s, there}, {"remark"_s, "mine"_s}}})
                .toJson(QJsonDocument::Compact);
        http.send("PUT /task-service/planNodes HTTP/1.1\r\nHost: h\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QTRY_VERIFY_WITH_TIMEOUT(
            watcher->value("SELECT count(*) FROM pg_locks WHERE NOT granted"_s).toInt() > 0, 20000);
        // Each waits for the other now; PostgreSQL ends one of the two.
        try {
            other->planNode(here);
        } catch (const StoreConflict&) {
            other->rollback();
        }
        other->rollback();
        const RawReply reply = http.read();
        QVERIFY2(reply.status == 200, reply.body.constData());
        QCOMPARE(
            objectOf(http.get("/task-service/planNodes/" + here.toLatin1())).value("remark"_s).toString(),
            "mine"_s);
    }

    void comesBackWhenConnectionsEnd()
    {
        ServiceProcess service;
        const QByteArray planId = service.seed({"--floors"_s, "1"_s}).value("planId"_s).toString().toLatin1();
        QVERIFY2(service.start(), qPrintable(service.failure()));
        RawHttp http(service.port());
        const QByteArray plan = "/task-service/plans/" + planId;
        QCOMPARE(http.get(plan).status, 200);
        const QString application = QUrlQuery(QUrl(service.database())).queryItemValue("application_name"_s);
        const auto watcher = connected(service.database());
        for (int round = 1; round <= 3; ++round) {
            endConnections(*watcher, application);
            QCOMPARE(http.get(plan).status, 200);
            endConnections(*watcher, application);
            const RawReply reply = http.request("PUT", "/user-service/settings/k", json("{\"value\":1}"));
            QVERIFY2(reply.status == 200, reply.body.constData());
        }
        QVERIFY2(service.stop(), qPrintable(service.failure()));
        QVERIFY(!service.log().contains("Unable to free statement"));
    }

    void losesNothingHalfway()
    {
        FreshDatabase fresh;
        const auto store = openStore(fresh.name(), MissingDatabase::Create);
        const auto watcher = connected(fresh.name());
        const QString application = QUrlQuery(QUrl(fresh.name())).queryItemValue("application_name"_s);
        store->begin();
        store->insertPlan({"a"_s, "p"_s, "c"_s, "A"_s, {}, {}, {}, "{}"});
        endConnections(*watcher, application);
        QVERIFY_EXCEPTION_THROWN(store->insertPlan({"b"_s, "p"_s, "c"_s, "B"_s, {}, {}, {}, "{}"}),
                                 StoreLost);
        // Inside the same transaction there is no way on, or its first half would be missing.
        QVERIFY_EXCEPTION_THROWN(store->plan("a"_s), StoreLost);
        store->rollback();
        QVERIFY(!store->plan("a"_s) && !store->plan("b"_s));
        store->begin();
        store->setUserSetting("ann"_s, "c"_s, "1");
        endConnections(*watcher, application);
        QVERIFY_EXCEPTION_THROWN(store->commit(), StoreUnsure);
        store->rollback();
        QCOMPARE(store->userSetting("ann"_s, "c"_s), QByteArray());
        // A plan's version is written before the commit, so there is no doubt yet.
        store->begin();
        store->insertPlan({"c"_s, "p"_s, "c"_s, "C"_s, {}, {}, {}, "{}"});
        endConnections(*watcher, application);
        QVERIFY_EXCEPTION_THROWN(store->commit(), StoreLost);
        store->rollback();
        QVERIFY(!store->plan("c"_s));
    }

    void tellsWhenTheServerIsGone()
    {
        QCOMPARE(refusal("postgresql://ann:secret@127.0.0.1:1/plans"_s).section(QLatin1Char(':'), 0, 0),
                 "cannot connect to database 'postgresql"_s);
    }

    void readsFromACopyThatTakesNoChanges()
    {
        ServiceProcess service;
        const QByteArray planId = service.seed({"--floors"_s, "1"_s}).value("planId"_s).toString().toLatin1();
        const QString copy = service.database() + "%20-cdefault_transaction_read_only%3Don"_s;
        QVERIFY2(service.start({"--database"_s, copy}), qPrintable(service.failure()));
        RawHttp http(service.port());
        QCOMPARE(http.get("/task-service/plans/" + planId).status, 200);
        const RawReply reply = http.request("PUT", "/user-service/settings/k", json("{\"value\":1}"));
        QCOMPARE(reply.status, 503);
        QCOMPARE(errorOf(reply), "readOnly "_s);
    }

    void givesUpASearchThatTakesTooLong()
    {
        FreshDatabase fresh;
        const auto creator = openStore(fresh.name(), MissingDatabase::Create);
        for (int i = 0; i < 20; ++i) {
            creator->insertPlan({"p%1"_s.arg(i), "p"_s, "c"_s, "ab"_s.repeated(50000), {}, {}, {}, "{}"});
        }
        auto database = connected(fresh.name());
        database->setLongestSearch(0);
        SqlStore store(std::move(database));
        static const FilterField name{"name", FieldKind::Text, "name"};
        PlanQuery query;
        query.projectId = "p"_s;
        query.visible.elsewhere = ReadScope::All;
        query.where.kind = Filter::Kind::Matches;
        query.where.field = &name;
        query.where.values = QStringList{"(a|b|ab)*c"_s};
        QVERIFY_EXCEPTION_THROWN(store.planCount(query), StoreTooSlow);
        query.where = Filter();
        QCOMPARE(store.planCount(query), 20);
    }

    // The rows in which a pattern is looked for are PostgreSQL's to find, within the same time.
    void givesUpASearchThatPostgresqlTakesTooLongFor()
    {
        FreshDatabase fresh;
        openStore(fresh.name(), MissingDatabase::Create)
            ->insertPlan({"p"_s, "p"_s, "c"_s, "dig"_s, {}, {}, {}, "{}"});
        const auto holder = connected(fresh.name());
        holder->beginWriting();
        holder->execute("LOCK TABLE plans IN ACCESS EXCLUSIVE MODE"_s);
        auto database = connected(fresh.name());
        database->setLongestSearch(100);
        SqlDatabase& limited = *database;
        SqlStore store(std::move(database));
        static const FilterField name{"name", FieldKind::Text, "name"};
        PlanQuery query;
        query.projectId = "p"_s;
        query.visible.elsewhere = ReadScope::All;
        query.where.kind = Filter::Kind::Matches;
        query.where.field = &name;
        query.where.values = QStringList{"d.g"_s};
        QVERIFY_EXCEPTION_THROWN(store.planCount(query), StoreTooSlow);
        QVERIFY_EXCEPTION_THROWN(store.planListJson(query), StoreTooSlow);
        holder->rollback();
        QCOMPARE(store.planCount(query), 1);
        // Nothing else is limited.
        QCOMPARE(limited.value("SELECT current_setting('statement_timeout')"_s), QVariant("0"_s));
    }
};

QTEST_GUILESS_MAIN(TestPostgres)
#include "TestPostgres.moc"
