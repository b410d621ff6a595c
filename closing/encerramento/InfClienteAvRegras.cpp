/*
 * Prepares the sale's customer for the register: one function fills the city code to the
 * register's width, the other decides on the registration, checks for a duplicate document and
 * writes. Failures of the write become a message and a result, not an exception.
 */
#include "closing/encerramento/InfClienteAvRegras.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"

namespace {

// A blank document is no document: every customer registered without one would
// otherwise be taken for a duplicate of the first such customer.
bool DocumentoDeOutroCliente(TDmPdvFisc& dm, const QString& documento)
{
    return !documento.trimmed().isEmpty() && dm.VerificaClienteDuplicado(documento);
}

} // namespace

QString CodigoCidadeCadastro(const QString& codigo, const TParamsEcf& params)
{
    if (codigo.trimmed().isEmpty())
        return QString();
    // With 5 digits "123" becomes "00123", over table files "0123"; the DATABASE setting is
    // compared without regard to case.
    const int digitos = params.Conexao.DATABASE.toUpper() == QLatin1String("DBF") ? 4 : 5;
    return Funcoes()->PreencheZeros(codigo, digitos);
}

GravacaoCliente GravaClienteVenda(TCliente& cliente, TDmPdvFisc& dm, const QString& gravaCliente)
{
    if (gravaCliente == QLatin1String("N"))
        return GravacaoCliente::SemCadastro;
    // The question is asked only for "P"; a refusal ends here, before any lookup in the database.
    if (gravaCliente == QLatin1String("P") && !Confirma(QStringLiteral("Deseja gravar os dados do cliente ?")))
        return GravacaoCliente::SemCadastro;
    // This lookup stands outside the try below, so an exception from it reaches the caller.
    if (DocumentoDeOutroCliente(dm, cliente.GetCGCCPF()))
        return GravacaoCliente::Recusada;
    try {
        dm.CadastraCliente(cliente);
        return GravacaoCliente::Cadastrado;
    } catch (const ErroBancoDados& e) {
        Erro(QStringLiteral("Erro na gravação do cliente.\rMotivo: ") + e.Texto());
    } catch (const std::exception& e) {
        Erro(QStringLiteral("Erro na gravação do cliente.\rMotivo: ") + QString::fromUtf8(e.what()));
    }
    return GravacaoCliente::Recusada;
}
