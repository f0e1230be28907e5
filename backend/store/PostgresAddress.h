#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace PlanService {

/// Where a PostgreSQL database is.
struct PostgresAddress
{
    QString host;  ///< empty: as the environment says, or else the local socket
    int port = -1; ///< -1: as the environment says, or else the usual one
    QString database;
    QString user;
    QString password;
    QString options; ///< further ones as libpq writes them, key='value' key='value'; secret ones are left out
    QList<QPair<QString, QString>> secrets; ///< further ones that are secret, by their names
    QString name;                           ///< the address as it may be shown: without password and options
};

/// True for what begins like such an address, whether it is right or not.
bool isPostgresAddress(const QString& database);

/// All further options as libpq writes them, secret ones too.
QString allOptions(const PostgresAddress& address);

/// Reads postgresql://user:password@host:port/database?option=value. Throws StoreError that does not repeat
/// the password.
PostgresAddress readPostgresAddress(const QString& text);

} // namespace PlanService
