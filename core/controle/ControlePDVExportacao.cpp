// The controller's side of the sales export file: where and when it is written.
#include "core/controle/classControlePDV.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/controle/ExportacaoVenda.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "platform/AtomicWrite.h"
#include "platform/BaseFolder.h"

#include <QtCore/QDir>
#include <exception>

namespace {

// The folder of the export files, or empty when none is to be written.
QString PastaExportacao()
{
    // Files are written only when a folder is set and TipoGerCupomEmit is 0. Callers take the
    // empty answer as nothing to do, not as a failure.
    const TParamTabelaEcf& p = ParamsEcf()->ParamEcf;
    const QString pasta = p.PathCupomEmit.trimmed();
    if (pasta.isEmpty() || p.TipoGerCupomEmit != 0)
        return {};
    return plataforma::MapeiaCaminho(pasta);
}

TContadoresExportacao LeContadores()
{
    // One reading feeds both the file's name and its records, so the two agree.
    TZuvImp& impressora = *ImpressoraFiscal();
    TContadoresExportacao c;
    c.pdv = ParamsEcf()->LocalConfig.PDV;
    impressora.RetornaNumeroECF(c.numeroEcf);
    impressora.RetornaCOO(c.coo);
    impressora.RetornaDataMovimento(c.dataMovimento);
    impressora.RetornaNumeroSerie(c.numeroSerie);
    c.ccf = impressora.RetornaCCF();
    c.hoje = Relogio().Hoje();
    return c;
}

// A file of the same name is replaced whole, so the back office never reads half a sale.
void Grava(const QString& pasta, const TContadoresExportacao& c, const QStringList& registros)
{
    const QString nome = NomeArquivoExportacao(c.pdv, c.coo);
    plataforma::GravaArquivoAtomico(QDir(pasta).filePath(nome), ConteudoExportacao(registros));
}

} // namespace

// Builds the file from the closing record and the product queue held in memory, so it must run
// while both still describe the sale. `cancelado` is handed on to the record builder;
// ExportaCancelamento passes "S".
void TControlePDV::GravaExportacaoVenda(const QString& cancelado)
{
    const QString pasta = PastaExportacao();
    if (pasta.isEmpty())
        return;
    try {
        const TContadoresExportacao c = LeContadores();
        const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
        // Caught just below, so a missing closing record is told with the same warning as a failed
        // write, and no file is written.
        if (!enc)
            throw std::runtime_error("Não há registro de encerramento.");
        Grava(pasta, c, MontaExportacaoVenda(*enc, *ColProdutos(), c, cancelado));
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("Não foi possível gravar o Cabeçalho das Importações de Venda:\r")
                           + TextoExcecao(e),
                       mtAlerta);
    }
}

// Needs the printer's counters but no sale in memory. Unlike GravaExportacaoVenda it catches
// nothing: a failure goes up to the caller.
void TControlePDV::GravaExportacaoCancelamento()
{
    const QString pasta = PastaExportacao();
    if (pasta.isEmpty())
        return;
    const TContadoresExportacao c = LeContadores();
    Grava(pasta, c, MontaExportacaoCancelamento(c));
}

// True exports the sale in memory flagged as cancelled; false writes the cancellation alone, as
// ConcluiCancelamentoEmCurso asks. A std::exception ends as a message box, so the caller carries
// on.
void TControlePDV::ExportaCancelamento(bool cupomAbertoAntes)
{
    try {
        if (cupomAbertoAntes)
            GravaExportacaoVenda(QStringLiteral("S"));
        else
            GravaExportacaoCancelamento();
    } catch (const std::exception& e) {
        MostraMensagem(TextoExcecao(e), mtErro);
    }
}
