// Backup and restore of an SQLite database, also while a service runs on it and clients change it.

#include "BackupRuns.h"
#include "DatabaseRows.h"
#include "MixedLoad.h"
#include "PlanNodeRequests.h"
#include "store/Migrations.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

using namespace KvTest;
using PlanService::SqliteDatabase;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({"*.part"_s}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    ServiceProcess m_seeded; ///< never started
    QString m_backup;

    QString path(const QString& name) const { return m_folder.filePath(name); }
    static QStringList kept(const ServiceProcess& service) { return keptBeside(service.databaseFile()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!m_seeded.seed({"--floors"_s, "2"_s}).isEmpty());
        m_backup = path("seeded.bak"_s);
        const ServiceRun run = backUp(m_seeded.databaseFile(), m_backup);
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        QVERIFY(run.output.contains(m_backup.toUtf8()) && run.output.contains("1 plans"));
    }

    void isTheWholeDatabaseForItsOwnerAlone()
    {
        QCOMPARE(rowsOf(m_backup), rowsOf(m_seeded.databaseFile()));
        QCOMPARE(QFileInfo(m_backup).permissions() &
                     ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        QCOMPARE(leftovers(m_folder.path()), QStringList());
        SqliteDatabase copy(m_backup);
        QCOMPARE(copy.value("PRAGMA integrity_check"_s).toString(), "ok"_s);
        QCOMPARE(copy.value("PRAGMA application_id"_s).toUInt(), PlanService::applicationId);
        // One file that needs no other beside it.
        QCOMPARE(copy.value("PRAGMA journal_mode"_s).toString(), "delete"_s);
    }

    void replacesNothingUnlessTold()
    {
        const QString file = path("notes"_s);
        QFile notes(file);
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("notes\n") == 6);
        notes.close();
        const ServiceRun refused = backUp(m_seeded.databaseFile(), file);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.errors.contains("--force"), refused.errors.constData());
        QCOMPARE(contentOf(file), QByteArray("notes\n"));
        QCOMPARE(backUp(m_seeded.databaseFile(), file, {"--force"_s}).exitCode, 0);
        QCOMPARE(rowsOf(file), rowsOf(m_backup));
        QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QCOMPARE(leftovers(m_folder.path()), QStringList());
    }

    void isOneInstantOfEachClient()
    {
        const quint32 seed = QRandomGenerator::system()->generate();
        ServiceProcess service;
        QVERIFY2(service.start({"--create"_s}), qPrintable(service.failure()));
        MixedLoad load(4, seed);
        load.start(service.port());
        QVERIFY(load.waitForChanges(20));
        for (int round = 0; round < 4; ++round) {
            QVERIFY(load.waitForChanges(5));
            std::vector<int> first;
            for (const auto& client : load.clients()) {
                first.push_back(client->states());
            }
            const QString file = path("load%1.bak"_s.arg(round));
            const ServiceRun run = backUp(service.databaseFile(), file);
            QVERIFY2(run.exitCode == 0, run.errors.constData());
            std::vector<int> last;
            for (const auto& client : load.clients()) {
                last.push_back(client->states() + 1);
            }
            load.stop();
            ServiceProcess other;
            QVERIFY2(restore(file, other.databaseFile()).exitCode == 0, "restore");
            QVERIFY2(other.start(), qPrintable(other.failure()));
            for (std::size_t i = 0; i < first.size(); ++i) {
                const QString wrong = load.clients().at(i)->findState(other.port(), first.at(i), last.at(i));
                QVERIFY2(wrong.isEmpty(), qPrintable("seed %1: %2"_s.arg(seed).arg(wrong)));
            }
            const QString wrong = load.settle(service.port());
            QVERIFY2(wrong.isEmpty(), qPrintable("seed %1: %2"_s.arg(seed).arg(wrong)));
            load.start(service.port());
        }
        load.stop();
        const QString wrong = load.settle(service.port());
        QVERIFY2(wrong.isEmpty(), qPrintable("seed %1: %2"_s.arg(seed).arg(wrong)));
        // A backup holds nobody up.
        QCOMPARE(load.counts().refused, 0);
    }

    void aKilledBackupLeavesNoFile()
    {
        ServiceProcess large;
        QVERIFY(!large.seed({"--nodes"_s, "20000"_s}).isEmpty());
        QTemporaryDir folder;
        const QString file = folder.filePath("large.bak"_s);
        int killed = 0;
        for (int i = 0; i < 6; ++i) {
            QProcess process;
            process.start(ServiceProcess::program(),
                          {"backup"_s, file, "--database"_s, large.databaseFile(), "--force"_s});
            // From the first byte to nearly the last.
            QTRY_VERIFY(process.state() == QProcess::NotRunning || [&] {
                const QStringList parts = leftovers(folder.path());
                return !parts.isEmpty() && QFileInfo(folder.filePath(parts.first())).size() > i * (5 << 20);
            }());
            process.kill();
            process.waitForFinished();
            if (process.exitStatus() == QProcess::CrashExit) {
                ++killed;
                QVERIFY(!QFile::exists(file));
            } else {
                QCOMPARE(process.exitCode(), 0);
                QVERIFY(QFile::remove(file));
            }
            for (const QString& part : leftovers(folder.path())) {
                QVERIFY(QFile::remove(folder.filePath(part)));
            }
        }
        QVERIFY(killed > 0);
        QCOMPARE(backUp(large.databaseFile(), file).exitCode, 0);
        QCOMPARE(rowsOf(file), rowsOf(large.databaseFile()));
    }

    void restoresIntoANewFile()
    {
        const QString database = path("new.db"_s);
        const ServiceRun run = restore(m_backup, database);
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        QCOMPARE(run.output.count('\n'), 1);
        QCOMPARE(rowsOf(database), rowsOf(m_seeded.databaseFile()));
        QCOMPARE(QFileInfo(database).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        QVERIFY(!QFileInfo::exists(m_backup + "-wal"_s));
    }

    void restoresBeneathARunningService()
    {
        ServiceProcess service;
        QVERIFY2(service.start({"--create"_s}), qPrintable(service.failure()));
        RawHttp http(service.port());
        const QJsonObject plan{{"projectId"_s, "p"_s}, {"name"_s, "Tower"_s}};
        QCOMPARE(http.request("POST", "/task-service/plans", jsonOf(plan)).status, 200);
        const QStringList before = rowsOf(service.databaseFile());

        const ServiceRun refused = restore(m_backup, service.databaseFile());
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.errors.contains("--force"), refused.errors.constData());
        QCOMPARE(rowsOf(service.databaseFile()), before);

        const ServiceRun run = restore(m_backup, service.databaseFile(), {"--force"_s});
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        // On the connection that was open all the time, by statements that were prepared before.
        QCOMPARE(arrayOf(http.get("/task-service/projects/p/plans")).size(), 0);
        QCOMPARE(arrayOf(http.get("/task-service/projects/sample-project/plans")).size(), 1);
        QCOMPARE(http.request("POST", "/task-service/plans", jsonOf(plan)).status, 200);
        QCOMPARE(kept(service).size(), 1);
        QVERIFY(run.output.contains(kept(service).first().toUtf8()));
        QCOMPARE(rowsOf(kept(service).first()), before);
        QCOMPARE(leftovers(QFileInfo(service.databaseFile()).path()), QStringList());
        QVERIFY2(service.stop(), qPrintable(service.failure()));
        QVERIFY(rowsOf(service.databaseFile()) != rowsOf(m_backup)); // the new plan

        // And back again.
        QCOMPARE(restore(kept(service).first(), service.databaseFile(), {"--force"_s}).exitCode, 0);
        QCOMPARE(rowsOf(service.databaseFile()), before);
    }

    void losesNothingThatWasAcknowledgedMeanwhile()
    {
        ServiceProcess service;
        QVERIFY2(service.start({"--create"_s}), qPrintable(service.failure()));
        SettingWriter writer(service.port());
        QTRY_VERIFY(writer.acknowledged() > 50);
        const ServiceRun run = restore(m_backup, service.databaseFile(), {"--force"_s});
        const int then = writer.acknowledged();
        QTRY_VERIFY(writer.acknowledged() > then + 50);
        writer.stop();
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        QCOMPARE(writer.wrongStatus(), 0);
        // Each setting is in what was kept or in the database, and those after the restore are in the latter.
        SqliteDatabase before(kept(service).first());
        SqliteDatabase after(service.databaseFile());
        const QString count = "SELECT count(*) FROM userSettings"_s;
        const int old = before.value(count).toInt();
        QCOMPARE(old + after.value(count).toInt(), writer.acknowledged());
        const auto number = [](SqliteDatabase& database, const char* which) {
            return database
                .value("SELECT %1(CAST(substr(settingKey, 2) AS INTEGER)) FROM userSettings"_s.arg(
                    QLatin1String(which)))
                .toInt();
        };
        QVERIFY(number(before, "max") < number(after, "min"));
        QVERIFY2(service.stop(), qPrintable(service.failure()));
    }

    void aKilledRestoreLeavesTheOldOrTheNew()
    {
        ServiceProcess large;
        QVERIFY(!large.seed({"--nodes"_s, "20000"_s}).isEmpty());
        const QString file = path("large.bak"_s);
        QCOMPARE(backUp(large.databaseFile(), file).exitCode, 0);
        ServiceProcess service;
        const QByteArray plan = service.seed({"--floors"_s, "2"_s}).value("planId"_s).toString().toLatin1();
        const QStringList old = rowsOf(service.databaseFile());
        const QStringList fresh = rowsOf(file);
        QVERIFY2(service.start(), qPrintable(service.failure()));
        const quint32 seed = QRandomGenerator::system()->generate();
        QRandomGenerator random(seed);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(restore(file, service.databaseFile(), {"--force"_s}).exitCode, 0);
        const int usual = static_cast<int>(timer.elapsed());
        int killed = 0;
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(restore(m_backup, service.databaseFile(), {"--force"_s}).exitCode, 0);
            QCOMPARE(rowsOf(service.databaseFile()), old);
            QProcess process;
            process.start(ServiceProcess::program(),
                          {"restore"_s, file, "--database"_s, service.databaseFile(), "--force"_s});
            process.waitForFinished(random.bounded(usual / 4, usual));
            process.kill();
            process.waitForFinished();
            killed += process.exitStatus() == QProcess::CrashExit ? 1 : 0;
            // The service goes on, writes included.
            RawHttp http(service.port());
            QCOMPARE(http.request("PUT", "/user-service/settings/k", "{\"value\":1}").status, 200);
            const int there = http.get("/task-service/plans/" + plan).status;
            const QStringList rows = rowsOf(service.databaseFile(), {"userSettings"_s});
            QVERIFY2(rows == (there == 200 ? old : fresh),
                     qPrintable("seed %1, round %2: neither the old nor the new"_s.arg(seed).arg(i)));
            SqliteDatabase database(service.databaseFile());
            QCOMPARE(database.value("PRAGMA integrity_check"_s).toString(), "ok"_s);
        }
        QVERIFY(killed > 0);
        QVERIFY2(service.stop(), qPrintable(service.failure()));
    }

    void keepsWhoMayComeIn()
    {
        ServiceProcess service;
        const QString file = path("tokens.bak"_s);
        tryTokensOfBackups(service, file);
        // Where there was no database those of the backup come along, as there are no others.
        const QString fresh = path("fresh.db"_s);
        QCOMPARE(restore(file, fresh).exitCode, 0);
        QCOMPARE(rowsOf(fresh), rowsOf(file));
    }

    void takesRowsAndNothingElse()
    {
        // A file from elsewhere that would let its maker in again whatever tokens are revoked.
        const QString forged = path("forged.bak"_s);
        QVERIFY(QFile::copy(m_backup, forged));
        {
            SqliteDatabase database(forged);
            database.execute(
                "CREATE TRIGGER again AFTER UPDATE ON tokens BEGIN"
                " INSERT INTO tokens (hash, userId, createdAt) VALUES (x'00', 'mallory', ''); END"_s);
            database.execute("CREATE VIEW more AS SELECT * FROM tokens"_s);
            database.execute("CREATE INDEX slow ON plans(hex(name))"_s);
        }
        const QString made = path("made.db"_s);
        SqliteDatabase fresh(made);
        PlanService::migrate(fresh, PlanService::migrations());
        ServiceProcess service;
        QVERIFY(!service.seed({"--floors"_s, "1"_s}).isEmpty());
        const QString absent = path("absent.db"_s);
        QCOMPARE(restore(forged, absent).exitCode, 0);
        QCOMPARE(restore(forged, service.databaseFile(), {"--force"_s}).exitCode, 0);
        for (const QString& name : {absent, service.databaseFile()}) {
            SqliteDatabase database(name);
            QCOMPARE(schemaOf(database), schemaOf(fresh));
            QCOMPARE(rowsOf(name), rowsOf(m_backup));
        }
        // With tables of its own it is refused.
        {
            SqliteDatabase database(forged);
            database.execute("CREATE TABLE more2 (name)"_s);
        }
        const ServiceRun run = restore(forged, path("other.db"_s));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("has other tables"), run.errors.constData());
        QVERIFY(!QFile::exists(path("other.db"_s)));
        QCOMPARE(leftovers(m_folder.path()), QStringList());
    }

    void refusesInOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        const QStringList onDatabase{"--database"_s, "DB"_s};
        QTest::newRow("backup without a file") << QStringList{"backup"_s} + onDatabase << "FILE"_s;
        QTest::newRow("backup without a database") << QStringList{"backup"_s, "NEW"_s} << "--database"_s;
        QTest::newRow("backup of nothing")
            << QStringList{"backup"_s, "NEW"_s, "--database"_s, "MISSING"_s} << "MISSING"_s;
        QTest::newRow("backup of a foreign file")
            << QStringList{"backup"_s, "NEW"_s, "--database"_s, "FOREIGN"_s} << "FOREIGN"_s;
        QTest::newRow("backup onto the database")
            << QStringList{"backup"_s, "DB"_s, "--force"_s} + onDatabase << "the database itself"_s;
        QTest::newRow("backup into a folder that is not there")
            << QStringList{"backup"_s, "MISSING/a"_s} + onDatabase << "MISSING/a"_s;
        QTest::newRow("backup onto a folder")
            << QStringList{"backup"_s, "FOLDER"_s} + onDatabase << "folder"_s;
        QTest::newRow("backup onto a device")
            << QStringList{"backup"_s, "/dev/null"_s, "--force"_s} + onDatabase << "/dev/null"_s;
        QTest::newRow("backup beside the log of another database")
            << QStringList{"backup"_s, "LOGGED"_s} + onDatabase << "LOGGED-wal"_s;
        QTest::newRow("backup of a damaged database")
            << QStringList{"backup"_s, "NEW"_s, "--database"_s, "DAMAGED"_s} << "DAMAGED"_s;
        const QString nowhere = "postgresql://ann:secret@localhost:1/plans"_s;
        QTest::newRow("backup of a server that does not answer")
            << QStringList{"backup"_s, "NEW"_s, "--database"_s, nowhere} << "ann@localhost:1/plans"_s;
        QTest::newRow("restore into another kind of database")
            << QStringList{"restore"_s, "BACKUP"_s, "--database"_s, nowhere} << "pg_restore"_s;
        QTest::newRow("restore without a file") << QStringList{"restore"_s} + onDatabase << "FILE"_s;
        QTest::newRow("restore of nothing")
            << QStringList{"restore"_s, "MISSING"_s, "--force"_s} + onDatabase << "MISSING"_s;
        QTest::newRow("restore of a foreign file")
            << QStringList{"restore"_s, "FOREIGN"_s, "--force"_s} + onDatabase << "FOREIGN"_s;
        QTest::newRow("restore of a damaged file")
            << QStringList{"restore"_s, "DAMAGED"_s, "--force"_s} + onDatabase << "DAMAGED"_s;
        QTest::newRow("restore of half a file")
            << QStringList{"restore"_s, "HALF"_s, "--force"_s} + onDatabase << "HALF"_s;
        QTest::newRow("restore of a newer file")
            << QStringList{"restore"_s, "NEWER"_s, "--force"_s} + onDatabase << "schema version 999"_s;
        QTest::newRow("restore of the database")
            << QStringList{"restore"_s, "DB"_s, "--force"_s} + onDatabase << "the database itself"_s;
        QTest::newRow("restore into a foreign file")
            << QStringList{"restore"_s, "BACKUP"_s, "--force"_s, "--database"_s, "FOREIGN"_s} << "FOREIGN"_s;
        QTest::newRow("restore into a newer database")
            << QStringList{"restore"_s, "BACKUP"_s, "--force"_s, "--database"_s, "NEWER"_s}
            << "schema version 999"_s;
        QTest::newRow("restore beside the log of another database")
            << QStringList{"restore"_s, "BACKUP"_s, "--database"_s, "LOGGED"_s} << "LOGGED-wal"_s;
    }
    void refusesInOneLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QTemporaryDir folder;
        const auto write = [&](const char* name, const QByteArray& content) {
            QFile file(folder.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        };
        const QByteArray whole = contentOf(m_backup);
        QByteArray damaged = whole;
        for (int at = whole.size() / 2; at < whole.size() / 2 + 20000; ++at) {
            damaged[at] = 'x';
        }
        write("FOREIGN", "notes\n");
        write("LOGGED-wal", "log");
        write("DAMAGED", damaged);
        write("HALF", whole.left(whole.size() / 2));
        write("NEWER", whole);
        {
            SqliteDatabase newer(folder.filePath("NEWER"_s));
            newer.execute("PRAGMA user_version = 999"_s);
        }
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        const QByteArray newer = contentOf(folder.filePath("NEWER"_s));
        const QByteArray database = contentOf(m_seeded.databaseFile());
        const auto fill = [&](QString text) {
            for (const char* name :
                 {"FOREIGN", "MISSING", "LOGGED", "DAMAGED", "HALF", "NEWER", "NEW", "FOLDER"}) {
                if (text == QLatin1String(name) || text.startsWith(QLatin1String(name) + "/"_s) ||
                    text == QLatin1String(name) + "-wal"_s) {
                    return text == "FOLDER"_s ? folder.path() : folder.filePath(text);
                }
            }
            return text == "DB"_s ? m_seeded.databaseFile() : text == "BACKUP"_s ? m_backup : text;
        };
        for (QString& argument : arguments) {
            argument = fill(argument);
        }
        const ServiceRun run = ServiceProcess::run(arguments);
        QVERIFY2(run.exitCode == 1 || run.exitCode == 2, run.errors.constData());
        QCOMPARE(run.output, QByteArray());
        QVERIFY(run.errors.startsWith("planservice"));
        QCOMPARE(run.errors.count('\n'), 1);
        QVERIFY2(run.errors.contains(fill(named).toUtf8()), run.errors.constData());
        QVERIFY2(!run.errors.contains("secret"), run.errors.constData());
        // Nothing was touched, and nothing is left behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
        QCOMPARE(contentOf(folder.filePath("FOREIGN"_s)), QByteArray("notes\n"));
        QCOMPARE(contentOf(folder.filePath("DAMAGED"_s)), damaged);
        QCOMPARE(contentOf(folder.filePath("NEWER"_s)), newer);
        QCOMPARE(contentOf(m_seeded.databaseFile()), database);
        QCOMPARE(contentOf(m_backup), whole);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "TestBackup.moc"
