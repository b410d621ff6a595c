// Statements of the module: on the work connection, or on the server when it is wanted
// and answers; each lives for one call.
#include "data/sql/uDmFireBird.h"

#include "core/config/classParamEcf.h"
#include "data/firebird/DataSetPesquisa.h"

std::unique_ptr<sql::Consulta> TDmFireBird::CriaQuery(const QString& sql)
{
    return std::make_unique<sql::Consulta>(ConexaoTrabalho(), sql);
}

// Only the overdue-customer check follows HistCliBdServ; the other readers force the
// server whenever it is available.
std::unique_ptr<sql::Consulta> TDmFireBird::CriaQueryServidor(const QString& sql, bool forca)
{
    if ((forca || Params().ParamEcf.HistCliBdServ == u"S") && ServidorDisponivel())
        return std::make_unique<sql::Consulta>(*CnVorpaneServ, sql);
    return CriaQuery(sql);
}

std::unique_ptr<sql::Procedimento> TDmFireBird::CriaStoredProc(const QString& nome, TipoProc tipo)
{
    return std::make_unique<sql::Procedimento>(ConexaoTrabalho(), nome, tipo);
}

std::unique_ptr<sql::Procedimento> TDmFireBird::CriaStoredProcServidor(const QString& nome, TipoProc tipo)
{
    if (ServidorDisponivel())
        return std::make_unique<sql::Procedimento>(*CnVorpaneServ, nome, tipo);
    return CriaStoredProc(nome, tipo);
}

std::unique_ptr<TDataSetPesquisa> TDmFireBird::CriaDataSetPesquisa()
{
    return std::make_unique<TDataSetPesquisa>(ConexaoTrabalho());
}
