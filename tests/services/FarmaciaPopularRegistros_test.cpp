// The records of the Farmácia Popular files at their columns, and the reply read whole
// before any sale item takes a part of it.
#include "core/config/LogPassos.h"
#include "core/registros/classProduto.h"
#include "harness/BaseFolder.h"
#include "platform/CodePage.h"
#include "services/RegistrosFarmaciaPopular.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace farmaciapopular;

namespace {

// A "04" at its columns: EAN 3-22, quantity 83-87, Ministry 103-112, patient 113-122.
QString Registro04(const QString& ean, const QString& quantidade, const QString& ministerio, const QString& paciente)
{
    // The widths add up to the columns: 2 + 20 + 60 puts the quantity at offset 82, then 5 + 15
    // puts the Ministry's value at 102 and the patient's at 112, ending at 122. Padding does not
    // cut, so a longer argument would shift the fields after it.
    return QStringLiteral("04") + ean.leftJustified(20) + QString(60, QLatin1Char('.')) + quantidade.rightJustified(5)
           + QString(15, QLatin1Char(' ')) + ministerio.rightJustified(10) + paciente.rightJustified(10);
}

// The nines fill up to column 48, so the authorisation takes columns 49-68 and the name 69-98. A
// reader that starts too early picks up a 9 and fails the comparison.
QString Registro03(const QString& autorizacao, const QString& nome)
{
    return QStringLiteral("03").leftJustified(48, QLatin1Char('9')) + autorizacao.leftJustified(20)
           + nome.leftJustified(30);
}

// The text starts at column 6 and the record is 202 characters long.
QString Registro06(const QString& texto)
{
    return QStringLiteral("06   ") + texto.leftJustified(197);
}

// A sale queue without database or printer, holding just what the matching looks at: the EAN, the
// programme flag and the cancelled flag.
struct Fila {
    TColProdutos fila;
    TProduto& Item(const QString& ean, bool programa = true, bool cancelado = false)
    {
        auto p = std::make_unique<TProduto>();
        p->SetReferencia(ean);
        p->SetFarmaciaPopular(programa);
        p->SetCancelado(cancelado);
        // The reference is taken before the move, since p is null afterwards. It stays valid
        // because the queue takes over the same object.
        TProduto& r = *p;
        fila.AdicionaItem(std::move(p));
        return r;
    }
};

} // namespace

TEST(RegistrosFarmaciaPopular, CabecalhoNasColunas)
{
    // The fields are 2 + 10 + 14 + 20 + 2 characters, 48 in all. The CRM is padded to its 20
    // columns and the UF is put in capitals.
    const QString r = RegistroCabecalho(QStringLiteral("15/03/2024"), QStringLiteral("529.982.247-25"),
                                        QStringLiteral("sp"), QStringLiteral("123456"));
    EXPECT_EQ(r, QStringLiteral("0115/03/2024529.982.247-25123456              SP"));
    EXPECT_EQ(r.size(), 48);
    // A CRM longer than its 20 columns is cut, never pushing the UF out of place.
    EXPECT_EQ(RegistroCabecalho(QStringLiteral("15/03/2024"), QStringLiteral("529.982.247-25"), QStringLiteral("rj"),
                                QStringLiteral("1234567890123456789012"))
                  .mid(26),
              QStringLiteral("12345678901234567890RJ"));
}

TEST(RegistrosFarmaciaPopular, ItemNasColunas)
{
    // Each case gives the raw values and the three slices expected. In "cortados" the texts keep
    // their left side and the numbers their right: 1234567 becomes 34567, 1234,567 becomes 4,567
    // and 123456789,25 becomes 3456789,25.
    const struct {
        const char* nome;
        QString referencia, descricao, posologia, quantidade, total;
        QString colunas3a22, colunas23a72, colunas73a97;
    } casos[] = {
        {"inteiros", QStringLiteral("7891234567895"), QStringLiteral("MEDICAÇÃO"), QStringLiteral("3"),
         QStringLiteral("2"), QStringLiteral("12,5"), QStringLiteral("7891234567895       "),
         QStringLiteral("MEDICAÇÃO").leftJustified(50), QStringLiteral("    3    2      12,500000")},
        {"fracao", QStringLiteral("789"), QStringLiteral("X"), QStringLiteral("12"), QStringLiteral("1,5"),
         QStringLiteral("1234,56"), QStringLiteral("789").leftJustified(20), QStringLiteral("X").leftJustified(50),
         QStringLiteral("   12  1,5   1234,5600000")},
        {"cortados", QString(25, QLatin1Char('R')), QString(60, QLatin1Char('D')), QStringLiteral("1234567"),
         QStringLiteral("1234,567"), QStringLiteral("123456789,25"), QString(20, QLatin1Char('R')),
         QString(50, QLatin1Char('D')), QStringLiteral("345674,5673456789,2500000")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString r =
            RegistroItem(c.referencia, c.descricao, c.posologia, c.quantidade, c.total, QStringLiteral("00000"));
        EXPECT_EQ(r.size(), 97);
        EXPECT_EQ(r.left(2), QStringLiteral("02"));
        EXPECT_EQ(r.mid(2, 20), c.colunas3a22);
        EXPECT_EQ(r.mid(22, 50), c.colunas23a72);
        // Offset 72 is column 73: the dose in 5 columns, the quantity in 5, the total in 10 and
        // the last argument in 5.
        EXPECT_EQ(r.mid(72), c.colunas73a97);
    }
    EXPECT_EQ(RegistroCupom(QStringLiteral("000123")), QStringLiteral("05000123"));
}

TEST(RegistrosFarmaciaPopular, NumerosDaResposta)
{
    // Points group the thousands, the comma marks the decimals and leading spaces are ignored. A
    // blank field is refused instead of being read as zero, and so is a second comma.
    const struct {
        QString texto;
        bool lido;
        double valor;
    } casos[] = {
        {QStringLiteral("1.234,50"), true, 1234.5}, {QStringLiteral("    2"), true, 2.0},
        {QStringLiteral("  1,5"), true, 1.5},       {QStringLiteral("1.000.000,01"), true, 1000000.01},
        {QStringLiteral("  1x2"), false, 0.0},      {QStringLiteral("     "), false, 0.0},
        {QStringLiteral("12,3,4"), false, 0.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        double v = -1.0;
        EXPECT_EQ(LeNumeroResposta(c.texto, v), c.lido);
        // After a refusal only the return value counts, so nothing is required of v.
        if (c.lido) {
            EXPECT_DOUBLE_EQ(v, c.valor);
        }
    }
}

TEST(RegistrosFarmaciaPopular, RespostaAutorizadaAplicadaAosItens)
{
    Fila f;
    TProduto& a = f.Item(QStringLiteral("7891"));
    // Sits between the two authorised items with an EAN missing from the reply, so matching by
    // position instead of by EAN would be noticed.
    TProduto& outro = f.Item(QStringLiteral("5555"));
    TProduto& b = f.Item(QStringLiteral("7892"));
    // The line of type 99 is skipped without making the reply invalid.
    const RespostaLida r = LeResposta(
        {Registro03(QStringLiteral("AUT123"), QStringLiteral("JOSÉ DA CONCEIÇÃO")),
         QStringLiteral("99 linha de outro tipo"),
         Registro04(QStringLiteral("7891"), QStringLiteral("2"), QStringLiteral("1.234,50"), QStringLiteral("137,17")),
         Registro04(QStringLiteral("7892"), QStringLiteral("1,5"), QStringLiteral("9,00"), QStringLiteral("1,00"))});
    ASSERT_TRUE(r.valida) << r.mensagem.toStdString();
    EXPECT_EQ(r.numeroAutorizacao, QStringLiteral("AUT123"));
    EXPECT_EQ(r.nomePaciente, QStringLiteral("JOSÉ DA CONCEIÇÃO"));
    // The result counts the reply items that found a place in the sale, here both.
    EXPECT_EQ(AplicaItens(r.itens, f.fila), 2);
    EXPECT_FLOAT_EQ(a.GetQtdeAutorizadaFP(), 2.0f);
    EXPECT_FLOAT_EQ(a.GetVlrMinisterioFP(), 1234.5f);
    EXPECT_FLOAT_EQ(a.GetVlrPacienteFP(), 137.17f);
    // The authorised value is the Ministry's part alone, without the patient's 137.17.
    EXPECT_FLOAT_EQ(a.GetVlrAutorizadoFP(), 1234.5f);
    EXPECT_FLOAT_EQ(b.GetQtdeAutorizadaFP(), 1.5f);
    EXPECT_FLOAT_EQ(outro.GetQtdeAutorizadaFP(), 0.0f);
}

TEST(RegistrosFarmaciaPopular, RespostaRecusadaOuIlegivelNaoAplicaNada)
{
    // A well-formed 04, used whole beside the bad lines and damaged to make some of them.
    const QString item =
        Registro04(QStringLiteral("7891"), QStringLiteral("2"), QStringLiteral("9,00"), QStringLiteral("1,00"));
    // Offset 82 with length 5 covers the quantity columns, and the error quotes the number without
    // its spaces. Cutting the 04 at 110 ends it inside the Ministry's value, at columns 103-112.
    // Line numbers in the messages start at 1.
    const struct {
        const char* nome;
        QStringList linhas;
        bool temErro;
        QString mensagem;
    } casos[] = {
        {"06 depois de um 04",
         {Registro03(QStringLiteral("A1"), QStringLiteral("P")), item, Registro06(QStringLiteral("RECEITA VENCIDA")),
          item},
         true,
         QStringLiteral("RECEITA VENCIDA")},
        {"06 sozinho", {Registro06(QStringLiteral("CPF NÃO CADASTRADO"))}, true, QStringLiteral("CPF NÃO CADASTRADO")},
        {"numero malformado",
         {item, QString(item).replace(82, 5, QStringLiteral("  1x2"))},
         false,
         QStringLiteral(
             "A resposta do programa Farmácia Popular é inválida (linha 2): número \"1x2\" no registro 04.")},
        {"04 cortado",
         {item.left(110)},
         false,
         QStringLiteral("A resposta do programa Farmácia Popular é inválida (linha 1): registro 04 incompleto.")},
        {"03 cortado",
         {QStringLiteral("03AUT")},
         false,
         QStringLiteral("A resposta do programa Farmácia Popular é inválida (linha 1): registro 03 incompleto.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const RespostaLida r = LeResposta(c.linhas);
        EXPECT_FALSE(r.valida);
        // Tells a refusal sent by the programme in an 06, whose own text becomes the message, from
        // a reply the till could not read.
        EXPECT_EQ(r.temErro, c.temErro);
        EXPECT_EQ(r.mensagem, c.mensagem);
        // Holds even where a good 04 came before the bad line, so a caller cannot apply half a
        // reply.
        EXPECT_TRUE(r.itens.empty());
    }
}

TEST(RegistrosFarmaciaPopular, ProdutoProcuradoEntreOsItensDoPrograma)
{
    TempBaseFolder base;
    // Logging has to be switched on, because the last check reads the log file.
    base.WriteIni(QStringLiteral("VorpaneECF.Ini"), QStringLiteral("[LOCALCONFIG]\nLOG=SIM"));
    Fila f;
    // Four items share one EAN. The one outside the programme and the cancelled one come first, so
    // taking the first equal EAN without looking at the flags would pick the wrong item.
    TProduto& foraDoPrograma = f.Item(QStringLiteral("7891"), false);
    TProduto& cancelado = f.Item(QStringLiteral("7891"), true, true);
    TProduto& primeiro = f.Item(QStringLiteral("7891"));
    TProduto& segundo = f.Item(QStringLiteral("7891"));
    ItemAutorizado a{QStringLiteral("7891"), 1.0, 9.0, 1.0};
    ItemAutorizado desconhecido{QStringLiteral("7899999"), 3.0, 9.0, 1.0};
    // Two reply items but a result of 1: the unknown EAN is logged and does not stop the other
    // from being applied.
    EXPECT_EQ(AplicaItens({a, desconhecido}, f.fila), 1);
    EXPECT_FLOAT_EQ(primeiro.GetQtdeAutorizadaFP(), 1.0f);
    // One reply item fills one sale item, so the second valid item with the same EAN stays at
    // zero.
    for (TProduto* p : {&foraDoPrograma, &cancelado, &segundo})
        EXPECT_FLOAT_EQ(p->GetQtdeAutorizadaFP(), 0.0f);
    QFile log(base.Path(QStringLiteral("VORPANEECF.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is written in code page 1252, so its bytes are decoded before the accented text is
    // searched.
    EXPECT_TRUE(plataforma::DeCp1252(log.readAll()).contains(QStringLiteral("7899999 não está na venda")));
}
