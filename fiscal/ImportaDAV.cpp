/*
 * Imports a DAV file into the sale in progress. The lines are parsed and applied one by one to a
 * separate dav::TImportacaoDAV object, which checks the whole and only then hands it to the
 * closing record. The order at the end is deliberate: the records are accepted, the file is
 * deleted, and only then is the sale changed. Refusals and errors along the way end in False.
 */
#include "fiscal/ImportaDAV.h"

#include "closing/importacoes/EncerramentoAtual.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classEncerramento.h"
#include "fiscal/ImportacaoDAV.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

// Record 0 sits in the first columns; a longer first line needs no more than these.
constexpr qint64 kColunasCabecalho = 4096;

const QString kLayoutInvalido = QStringLiteral("Layout do arquivo esta fora do Padrão");

QString PrimeiraLinha(QFile& arquivo)
{
    // Reads a bounded piece and splits it with the same function as the full import, so both
    // header checks work on lines cut in the same way.
    const QStringList linhas = dav::LinhasArquivo(arquivo.readLine(kColunasCabecalho));
    return linhas.isEmpty() ? QString() : linhas.first();
}

void ImportaCadastros(const QString& arquivo, const QString& cabecalho)
{
    const QString nome = dav::ArquivoCadastros(cabecalho);
    if (nome.isEmpty())
        return;
    // The companion file is looked for in the DAV's own folder. When the header names none, or it
    // is not there, the import simply goes on.
    const QString cadastros = QFileInfo(arquivo).absoluteDir().filePath(nome);
    if (QFileInfo::exists(cadastros))
        DmPdvFisc()->ImportaCadastrosArquivo(cadastros);
}

void LeRegistros(const QStringList& linhas, dav::TImportacaoDAV& importacao)
{
    for (int i = 1; i < linhas.size(); ++i)
        importacao.Aplica(dav::LeRegistro(linhas.at(i), i + 1));
}

void DocumentoConsumidor(const QString& codCliente)
{
    // An unknown customer clears the document instead of keeping the one from before.
    const std::unique_ptr<TCliente> cliente = DmPdvFisc()->BuscaCliente(codCliente);
    ControlePDV()->SetDocConsumidor(cliente ? cliente->GetCGCCPF() : QString());
}

} // namespace

TImportaDAV::TImportaDAV(IPreAutorizacaoDAV* preAutorizacao) : preAutorizacao_(preAutorizacao) {}

bool TImportaDAV::ValidaArquivo(const QString& arquivo) const
{
    if (arquivo.isEmpty() || arquivo == u"*.Txt") {
        MostraMensagem(QStringLiteral("Arquivo não foi Especificado, Favor Especifica-lo !!!"), mtInformacao);
        return false;
    }
    if (!QFileInfo::exists(arquivo))
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MostraMensagem(QStringLiteral("Arquivo não foi localizado no Diretório: ") + arquivo, mtInformacao);
        return false;
    }
    if (!dav::CabecalhoValido(PrimeiraLinha(f))) {
        MostraMensagem(kLayoutInvalido, mtInformacao);
        return false;
    }
    return true;
}

bool TImportaDAV::ImportaArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MostraMensagem(QStringLiteral("Arquivo não foi localizado no Diretório: ") + arquivo, mtInformacao);
        return false;
    }
    // The whole content is taken into memory and the file closed, since it has to be deleted
    // before the sale is touched.
    const QStringList linhas = dav::LinhasArquivo(f.readAll());
    f.close();
    if (linhas.isEmpty() || !dav::CabecalhoValido(linhas.first())) {
        MostraMensagem(kLayoutInvalido, mtInformacao);
        return false;
    }
    dav::TImportacaoDAV importacao(arquivo, preAutorizacao_);
    // A pointer because the closing record is obtained inside the try, where a failure becomes a
    // message, but is needed again after it.
    TEncerramento* encerramento = nullptr;
    try {
        // Comes before the records, so that what the companion file brings is there when the items
        // are looked up.
        ImportaCadastros(arquivo, linhas.first());
        encerramento = &EncerramentoAtual();
        LeRegistros(linhas, importacao);
        importacao.Conclui(*encerramento);
    } catch (const dav::Recusa&) {
        // No message here: a refusal is thrown after the operator was told or has answered a
        // question.
        return false;
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("Não foi possivel importar o DAV!\r") + QString::fromUtf8(e.what()), mtAlerta);
        return false;
    }
    // A file left in the folder would be sold a second time by the next import.
    if (!f.remove()) {
        MostraMensagem(QStringLiteral("Não foi possivel importar o DAV!\r") + f.errorString(), mtAlerta);
        return false;
    }
    // Must be read before Transfere, which moves the quotation away; asking for the customer
    // afterwards would raise a refusal.
    const QString codCliente = importacao.CodCliente();
    importacao.Transfere(*encerramento);
    DocumentoConsumidor(codCliente);
    return true;
}
