/*
 * Runs the generation of one month's file from start to end and turns its outcome into a result
 * instead of an exception. The generator fills its record buffers first, then the writer reads
 * those same buffers, so the two calls cannot be swapped. Warnings and the reason of a failure go
 * both to the caller and to the log.
 */
#include "fiscal/GeraConvenio57_95.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"

namespace fiscal {

using namespace convenio;

TGeraConvenio57_95::TGeraConvenio57_95(const QDate& inicio, TProgressoConvenio& progresso, const QString& arquivo,
                                       const QDate& fim, std::unique_ptr<TGeradorConvenio> gerador)
    : inicio_(inicio), fim_(fim), progresso_(progresso), arquivo_(arquivo), gerador_(std::move(gerador))
{
}

ResultadoConvenio TGeraConvenio57_95::GeraArquivo()
{
    ResultadoConvenio r;
    // Answered before the try block, so the code below, its catch included, may use gerador_
    // without testing it.
    if (!gerador_) {
        r.motivo = QStringLiteral("O arquivo do Convênio 57/95 só pode ser gerado sobre a base de dados SQL.");
        progresso_.Painel(0, QStringLiteral("Erro ao gerar o arquivo..."));
        return r;
    }
    try {
        // An earlier file of this name would be taken for this month's if the run failed.
        RemoveAnterior(arquivo_);
        gerador_->GeraRegistros(inicio_, fim_, progresso_);
        r.avisos = gerador_->Registros().Avisos();
        TArquivoFiscal arquivo(arquivo_, TamanhosConvenio());
        EscreveConvenio(arquivo, gerador_->Registros(), gerador_->Empresa(), inicio_, fim_, progresso_);
        arquivo.GravaParaAssinar();
        progresso_.Painel(0, QStringLiteral("Arquivo gerado..."));
        r.gerado = true;
    } catch (const std::exception& e) {
        // Read again here because the exception may come from GeraRegistros, before the assignment
        // above was reached; warnings gathered up to then are still reported.
        r.avisos = gerador_->Registros().Avisos();
        r.motivo = QString::fromUtf8(e.what());
        progresso_.Painel(0, QStringLiteral("Erro ao gerar o arquivo..."));
    }
    // Carriage returns become spaces so that each warning stays on one line of the log.
    for (const QString& aviso : r.avisos)
        Funcoes()->GravaLog(QStringLiteral("Convênio 57/95: ") + QString(aviso).replace(u'\r', u' '));
    if (!r.gerado)
        Funcoes()->GravaLog(QStringLiteral("Convênio 57/95 não gerado: ") + QString(r.motivo).replace(u'\r', u' '));
    return r;
}

} // namespace fiscal
