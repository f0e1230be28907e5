#pragma once

#include <KvNetwork/KvNetworkExport.h>

#include <QtCore/QString>

/// Where the back end lives.
class KVNETWORK_EXPORT KvBaseApi
{
public:
    /// The one object of the process. Never destroyed, so that it may still be asked while the process exits.
    static KvBaseApi& GetInstance();

    /// The base address, for instance "https://schedule.example/api/". Ends in '/' unless it is empty, which
    /// means that none is set. Until setBaseApi() is called it is that of the environment variable
    /// KV_BASE_API.
    QString getBaseApi() const;

    /// Sets the base address for all later requests; the missing '/' at its end is added. An empty one is
    /// kept as it is: the environment is not asked again. A user and password in it
    /// ("http://user:password@host/") are sent as Basic authentication when there is no access token, and
    /// appear in no report.
    void setBaseApi(const QString& address);

private:
    KvBaseApi();
    QString m_baseApi;
};
