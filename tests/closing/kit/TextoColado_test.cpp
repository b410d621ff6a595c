// Ten thousand characters pasted into a text box leave only what the database column it is
// saved to (or the column it is looked up against) can hold. The lengths are read from the
// schema's own CREATE TABLE, not from the dialogs.
#include "closing/PesquisasDemo.h"
#include "closing/operador/forms/SenhaLib.h"
#include "closing/pagamentos/forms/EncCartaFrete.h"
#include "closing/pesquisas/forms/PesqClienteECF.h"
#include "closing/pesquisas/forms/PesqPreco.h"
#include "closing/pesquisas/forms/PesqProd.h"
#include "closing/receber/forms/ConsultaReceber.h"
#include "harness/ColaCampo.h"
#include "harness/FindControl.h"
#include "services/forms/CapturaCheque.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QLineEdit>

#include <functional>
#include <memory>

namespace {

// The declared length of a CHAR or VARCHAR column in schema/*.sql; 0 when the column is not
// found there.
int TamanhoNoSchema(const QString& tabela, const QString& coluna)
{
    const QDir pasta(TestDatabase::PastaSchema());
    const QRegularExpression criacao(QStringLiteral("CREATE TABLE %1 \\((.*?)\\n\\);").arg(tabela),
                                     QRegularExpression::CaseInsensitiveOption
                                         | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression tipo(QStringLiteral("\\b%1\\s+(?:VAR)?CHAR\\((\\d+)\\)").arg(coluna),
                                  QRegularExpression::CaseInsensitiveOption);
    for (const QString& nome : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile arquivo(pasta.filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        const auto tabelaAchada = criacao.match(QString::fromUtf8(arquivo.readAll()));
        if (!tabelaAchada.hasMatch())
            continue;
        const auto colunaAchada = tipo.match(tabelaAchada.captured(1));
        if (colunaAchada.hasMatch())
            return colunaAchada.captured(1).toInt();
    }
    return 0;
}

class TextoColado : public PesquisasDemo {};

TEST_F(TextoColado, CabeNaColunaDoBanco)
{
    using Fabrica = std::function<std::unique_ptr<QWidget>()>;
    const struct {
        const char* dialogo;
        Fabrica abre;
        const char* campo;
        const char* tabela;
        const char* coluna;
        int leiaute = 0; // the dialog's fixed length, when shorter than the column
    } casos[] = {
        {"carta-frete", [] { return std::make_unique<TFEncCartaFrete>(); }, "NomeFunc", "MvCartaFrete", "NomeFuncClie"},
        // The freight letter's document is a 10-character box over a wider key column.
        {"carta-frete", [] { return std::make_unique<TFEncCartaFrete>(); }, "NumDoc", "MvCartaFrete", "NumDocumento",
         10},
        // Looked up against the product's code and references, of one length.
        {"pesquisa de preços", [] { return std::make_unique<TFPesqPreco>(); }, "CodProd", "Produto", "CodProd"},
        {"pesquisa de preços", [] { return std::make_unique<TFPesqPreco>(); }, "CodProd", "Produto", "Referencia"},
        {"pesquisa de preços", [] { return std::make_unique<TFPesqPreco>(); }, "CodProd", "Produto", "RefFabricante"},
        {"pesquisa de produtos", [] { return std::make_unique<TFPesqProd>(); }, "EdtProduto", "Produto", "Descricao"},
        {"captura de cheque", [] { return std::make_unique<TFCapturaCheque>(); }, "CnpjCpf", "PreTerc", "CGCCPF"},
        {"consulta do receber", [] { return std::make_unique<TFConsultaReceber>(); }, "EdtCodDocto", "DocuRec",
         "CodDocto"},
        {"senha de liberação", [] { return std::make_unique<TFSenhaLib>(); }, "EdtSenha", "ParaCad", "SenhaLibECF"},
        {"pesquisa de clientes", [] { return std::make_unique<TFPesqClienteECF>(TFPesqClienteECF::Uso::Selecao); },
         "EdtCliente", "Cliente", "Nome"},
    };
    const QString colado(10000, QLatin1Char('7'));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.dialogo) + " / " + c.campo);
        const int coluna = TamanhoNoSchema(QLatin1String(c.tabela), QLatin1String(c.coluna));
        ASSERT_GT(coluna, 0) << c.tabela << "." << c.coluna << " in schema/";
        const int cabe = c.leiaute > 0 ? std::min(c.leiaute, coluna) : coluna;
        const auto dialogo = c.abre();
        auto* campo = FindControl<QLineEdit>(dialogo.get(), QLatin1String(c.campo));
        EXPECT_EQ(ColaNoCampo(campo, colado), QString(cabe, QLatin1Char('7')));
    }
}

} // namespace
