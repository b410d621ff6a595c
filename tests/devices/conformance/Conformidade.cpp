#include "Conformidade.h"

#include "core/registros/classEncerramento.h"
#include "devices/ImpressorasPendentes.h"
#include "devices/classBematech.h"
#include "fabricas/Fabricas.h"

namespace conformidade {
namespace {

QList<teste_ecf::BibliotecaSubstituta> Bemafi32()
{
    return {{QStringLiteral(VORPANE_BEMAFI32), QStringLiteral("libBEMAFI32.so")}};
}

void RecusaBematech(MessageScript& m)
{
    m.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro);
}

void RecusaCancelamentoBematech(MessageScript& m)
{
    m.Expect(QStringLiteral("Cancelamento não permitido!\r\n"), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro);
}

// The Bematech family: cheque to finance company, freight letter, cash, then the cards;
// 8 message lines; the long description cut at 37 characters and followed by the grade.
// The Yanco printers put cash first and send 4 lines, without the long description. Only the journal models (MP25 and up) read the CCF from the printer.
Familia Bematech(const char* classe, int colunas, bool ccf, bool semAutenticacao)
{
    return {classe,
            Bemafi32(),
            {QStringLiteral("Cheque"), QStringLiteral("Convenio"), QStringLiteral("Dinheiro"), QStringLiteral("Cartao"),
             QStringLiteral("Cartao")},
            8,
            colunas,
            QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA M AZUL M"),
            ccf,
            false,
            semAutenticacao,
            true,
            2,
            RecusaBematech,
            RecusaCancelamentoBematech};
}

Familia Yanco(const char* classe)
{
    Familia f = Bematech(classe, 40, false, false);
    f.ordemPagamentos = {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Convenio"),
                         QStringLiteral("Cartao"), QStringLiteral("Cartao")};
    f.linhasMensagem = 4;
    f.descricaoLonga = QStringLiteral("CAMISETA MALHA PENTEADA GOLA");
    return f;
}

const QList<Familia>& Familias()
{
    static const QList<Familia> familias{
        Bematech("TBematech", 48, false, false),   Bematech("TBemaMP40", 40, false, false),
        Bematech("TBemaMP25", 48, true, false),    Bematech("TBemaTH2000", 48, true, true),
        Bematech("TBemaTH6000", 48, true, true),   Yanco("TYanco8500"),
        Yanco("TYanco8000"),
    };
    return familias;
}

} // namespace

std::vector<Linha> Linhas()
{
    std::vector<Linha> linhas;
    for (TLinhaImpressora& l : TabelaImpressoras()) {
        if (QLatin1String(l.classe) == QLatin1String("TZuvImp"))
            continue; // the demonstration printer talks to no printer
        Linha linha{std::move(l), std::nullopt};
        for (const Familia& f : Familias())
            if (QLatin1String(f.classe) == QLatin1String(linha.impressora.classe))
                linha.familia = f;
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

INSTANTIATE_TEST_SUITE_P(Impressoras, Conformidade, ::testing::ValuesIn(Linhas()), NomeLinha);

std::string NomeLinha(const ::testing::TestParamInfo<Linha>& info)
{
    return info.param.impressora.classe;
}

void PrintTo(const Linha& linha, std::ostream* os)
{
    *os << linha.impressora.classe;
}

Conformidade::Conformidade()
    : DriverEcfTeste(IniBuilder::Default()
                         .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
                         .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("TICKET"), QStringLiteral("06-Ticket")),
                     GetParam().impressora.cria(),
                     GetParam().familia ? GetParam().familia->bibliotecas : QList<teste_ecf::BibliotecaSubstituta>{})
{
}

void Conformidade::SetUp()
{
    if (dynamic_cast<TImpressoraPendente*>(&ctx.driver()))
        GTEST_SKIP() << GetParam().impressora.classe << ": driver not built yet";
    ASSERT_TRUE(GetParam().familia.has_value())
        << GetParam().impressora.classe << " is built but its family's row is missing from the suite";
    DriverEcfTeste::SetUp();
}

void Conformidade::PreparaDriver()
{
    // The vouchers' pauses are recorded, not waited for.
    if (auto* bematech = dynamic_cast<TBematech*>(&ctx.driver()))
        bematech->DefineDormidor(ctx.Dormidor());
}

bool Conformidade::CupomEmDinheiro(double valor)
{
    driver().IniciaVenda();
    ctx.ambiente.controle().SetCupomAberto(false);
    Item(QStringLiteral("1"), 1, valor);
    if (!Vende())
        return false;
    driver().Encerramento()->SetVlrDinheiro(valor);
    if (!driver().FechaCupom())
        return false;
    ctx.ambiente.controle().SetCupomAberto(false);
    return true;
}

QStringList Conformidade::FormasNoPapel() const
{
    const simecf::Estado e = Estado();
    QStringList formas;
    for (qsizetype d = e.documentos.size() - 1; d >= 0; --d) {
        if (e.documentos.at(d).tipo != QLatin1String("CF"))
            continue;
        bool pagamentos = false;
        for (const QString& linha : e.documentos.at(d).linhas) {
            if (linha.startsWith(QLatin1String("TROCO")) || linha.startsWith(QLatin1String("ECF:")))
                break;
            if (pagamentos)
                formas << linha.left(simecf::kColunas - 14).trimmed();
            pagamentos = pagamentos || linha.startsWith(QLatin1String("TOTAL R$"));
        }
        break;
    }
    return formas;
}

} // namespace conformidade
