#pragma once

#include "Store.h"

namespace PlanService {

class PlanCache;

enum class MissingDatabase
{
    Refuse,
    Create,
};

/// Opens a database for the calling thread, creating it first where that is wanted, and brings an older
/// schema up to date. One that is no database of this service is refused and left untouched, and so is one
/// with a schema newer than this program. Throws StoreError with one line for the person at the terminal:
/// what failed, with which path or address, what to try. Call it before the process has any other connection
/// to a file; further ones come from connectStore.
/// @param database path of an SQLite file, or postgresql://user:password@host:port/database of a PostgreSQL
/// database, which has to be there already: creating means its tables then.
std::unique_ptr<Store> openStore(const QString& database, MissingDatabase missing);

/// One more connection, for the calling thread, to a database that openStore has brought up to date. @param
/// texts keeps plans for all connections that are given it; may be missing.
std::unique_ptr<Store> connectStore(const QString& database, std::shared_ptr<PlanCache> texts = nullptr);

} // namespace PlanService
