#include "core/interfaces/ClassTef.h"

bool TTef::GerenciadorAtivo(int)
{
    return false;
}

bool TTef::TransacaoPendente()
{
    return false;
}

bool TTef::ConfirmaTransacaoTef(int)
{
    return false;
}

bool TTef::NaoConfirmaTransacaoTef(int)
{
    return false;
}

bool TTef::ModuloAdministrativoTef(int, const QString&)
{
    return false;
}

bool TTef::ConsultaChequeTef(int, const QString&, const QString&, double, const QString&, const QString&, const QDate&,
                             const QString&, const QString&, const QString&, const QString&, const QString&,
                             const QString&, const QString&)
{
    return false;
}

bool TTef::ExecutaTransacaoTef(int, const QString&, const QString&, double)
{
    return false;
}

bool TTef::CancelaTransacaoTef(int, const QString&, double, const QString&, const QString&, const QDate&,
                               const QString&)
{
    return false;
}

bool TTef::RecargaCelularTef()
{
    return false;
}

bool TTef::PagamentosDiversosTef(int, const QString&)
{
    return false;
}
