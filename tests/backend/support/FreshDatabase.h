#pragma once

#include <QString>

namespace KvTest {

/// A database of a test's own that is not there yet or empty. As a rule an SQLite file; with the environment
/// variable KV_TEST_DATABASE, the address of a PostgreSQL server as postgresql://user:password@host:port/, a
/// schema of its own on that server, which goes with this object.
class FreshDatabase
{
public:
    /// @param file where an SQLite database is to be; the folder has to outlive the object.
    explicit FreshDatabase(const QString& file = QString());
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;
    ~FreshDatabase();

    /// What planservice's --database and openStore() take. Ends the test program when PostgreSQL refuses.
    QString name();

    static bool isPostgres();

private:
    QString m_file;
    QString m_made; ///< the name on the server
};

} // namespace KvTest
