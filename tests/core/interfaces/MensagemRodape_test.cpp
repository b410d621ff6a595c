/*
 * Checks the text the printer adds at the foot of a coupon and the customer block built from a
 * configurable template. A test sets the parameters, calls IniciaVenda to start the sale, fills
 * the closing record returned by Encerramento(), and then asks for the lines. MontaMensagemRodape
 * reads the parameters, the closing record, the operator and the queued items, and returns lines
 * padded to the printer's column count. MontaDadosCliente replaces the $ fields of the template
 * and returns lines without that padding.
 */
#include "core/interfaces/classZuvImp.h"

#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classBico.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Removes the padding so that the cases can list bare text; the full width is checked separately
// on the untouched lines.
QStringList Aparadas(const QStringList& linhas)
{
    QStringList r;
    for (const QString& l : linhas)
        r << l.trimmed();
    return r;
}

// Sets both a budget with code 77 and the list of imported DAVs. The expected lines show just the
// list, so a filled list replaces the budget's own line.
void ComDavs(TEncerramento& e, const QStringList& numeros)
{
    auto orcamento = std::make_unique<TOrcamento>();
    orcamento->SetCodigo(QStringLiteral("77"));
    e.SetOrcamento(std::move(orcamento));
    auto davs = std::make_unique<TRelacaoDAVsImportados>();
    for (const QString& n : numeros) {
        auto dav = std::make_unique<TDAVImportado>();
        dav->SetNumeroDav(n);
        davs->Add(std::move(dav));
    }
    e.SetDAVsImportados(std::move(davs));
}

} // namespace

TEST(MensagemRodape, LinhasNaOrdemECortadasNaLargura)
{
    struct Caso {
        const char* nome;
        std::function<void(TParamsEcf&, TEncerramento&, TZuvImp&)> prepara;
        QStringList esperado;
    };
    // The MD5 has 32 characters, so with its 6-character label it takes 38 and fits in 40. With
    // XYZ added the text reaches 41: XY stays on the first line and Z moves to the next. Wrapping
    // happens at 40 although the padded line is 48 wide.
    const QString md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString operador = QStringLiteral("OPERADOR: 7-ANA");
    const std::vector<Caso> casos = {
        {"MD5 de 32 numa linha",
         [](TParamsEcf&, TEncerramento&, TZuvImp&) {},
         {QStringLiteral("MD5 - ") + md5, operador}},
        {"MD5 longo quebrado em 40",
         [&](TParamsEcf& p, TEncerramento&, TZuvImp&) { p.DadosAplicativo.MD5 = md5 + QStringLiteral("XYZ"); },
         {QStringLiteral("MD5 - ") + md5 + QStringLiteral("XY"), QStringLiteral("Z"), operador}},
        {"tres DAVs de 10 digitos cabem em 40",
         [](TParamsEcf& p, TEncerramento& e, TZuvImp&) {
             // The label takes 5 characters and three numbers with two separators take 34, which
             // makes 39. A fourth number needs 12 more and so opens a new line, without repeating
             // the label.
             p.ParamEcf.ImpMSGDocAux = QStringLiteral("S");
             ComDavs(e, {QStringLiteral("0000000001"), QStringLiteral("0000000002"), QStringLiteral("0000000003")});
         },
         {QStringLiteral("MD5 - ") + md5, QStringLiteral("DAVs 0000000001, 0000000002, 0000000003"), operador}},
        {"o quarto DAV passa de 40 e comeca a linha seguinte",
         [](TParamsEcf& p, TEncerramento& e, TZuvImp&) {
             p.ParamEcf.ImpMSGDocAux = QStringLiteral("S");
             ComDavs(e, {QStringLiteral("0000000001"), QStringLiteral("0000000002"), QStringLiteral("0000000003"),
                         QStringLiteral("0000000004")});
         },
         {QStringLiteral("MD5 - ") + md5, QStringLiteral("DAVs 0000000001, 0000000002, 0000000003"),
          QStringLiteral("0000000004"), operador}},
        {"orcamento sem lista e pedido",
         [](TParamsEcf& p, TEncerramento& e, TZuvImp&) {
             // Without a list, the budget and the order get a line of their own, both labelled DAV
             // and filled with zeros to 10 digits: 123 becomes 0000000123. An empty line follows
             // them.
             p.ParamEcf.ImpMSGDocAux = QStringLiteral("S");
             auto orcamento = std::make_unique<TOrcamento>();
             orcamento->SetCodigo(QStringLiteral("123"));
             e.SetOrcamento(std::move(orcamento));
             auto pedido = std::make_unique<TPedido>();
             pedido->SetCodigo(QStringLiteral("45"));
             e.SetPedido(std::move(pedido));
         },
         {QStringLiteral("MD5 - ") + md5, QStringLiteral("DAV0000000123"), QStringLiteral("DAV0000000045"), QString(),
          operador}},
        {"mensagens fixas primeiro, PDV, observacao, prazo e vendedor",
         [](TParamsEcf& p, TEncerramento& e, TZuvImp&) {
             // With priority on, the fixed messages come before the observation, the payment term
             // and the seller; with it off, as in the next case, they come after the operator. The
             // second message has nothing but blanks and must not produce a line.
             p.ParamEcf.PrioridadeMensagemFixa = true;
             p.ParamEcf.MensagemFixa = QStringLiteral("VOLTE SEMPRE");
             p.ParamEcf.MensagemFixa2 = QStringLiteral("   ");
             p.ParamEcf.MensagemFixa3 = QStringLiteral("OBRIGADO");
             p.ParamEcf.ImpNumMaqCupom = true;
             e.SetObservacao(QStringLiteral("ENTREGAR A TARDE"));
             auto receber = std::make_unique<TReceber>();
             auto prazo = std::make_unique<TCondPag>();
             prazo->SetCodigo(QStringLiteral("030"));
             prazo->SetDescricao(QStringLiteral("30 DIAS"));
             receber->SetCondPag(std::move(prazo));
             e.SetReceber(std::move(receber));
             auto vendedor = std::make_unique<TVendedor>();
             vendedor->SetCodVendedor(QStringLiteral("12"));
             vendedor->SetNome(QStringLiteral("JOAO"));
             e.SetVendedor(std::move(vendedor));
         },
         {QStringLiteral("MD5 - ") + md5, QStringLiteral("Numero do PDV: 0001"), QStringLiteral("VOLTE SEMPRE"),
          QStringLiteral("OBRIGADO"), QStringLiteral("ENTREGAR A TARDE"), QStringLiteral("Prazo......: 030-30 DIAS"),
          QStringLiteral("VENDEDOR: 12-JOAO"), operador}},
        {"mensagens fixas no fim",
         [](TParamsEcf& p, TEncerramento&, TZuvImp&) { p.ParamEcf.MensagemFixa = QStringLiteral("VOLTE SEMPRE"); },
         {QStringLiteral("MD5 - ") + md5, operador, QStringLiteral("VOLTE SEMPRE")}},
        {"servicos da operadora",
         [](TParamsEcf&, TEncerramento& e, TZuvImp&) {
             auto servicos = std::make_unique<TColServicosTim>();
             auto s = std::make_unique<TServicoTim>();
             s->SetDescricao(QStringLiteral("CAIXA POSTAL"));
             servicos->Add(std::move(s));
             e.SetServicosTim(std::move(servicos));
         },
         {QStringLiteral("MD5 - ") + md5, operador, QStringLiteral("Serviços TIM:"), QStringLiteral("CAIXA POSTAL")}},
        // A tank code written like the nozzles' gives characters 4-5; a shop that numbers its
        // tanks "02" still sees the tank.
        {"encerrantes dos bicos no posto",
         [](TParamsEcf& p, TEncerramento& e, TZuvImp&) {
             p.ParamEcf.UsaPosto = QStringLiteral("S");
             p.ParaPosto.ImpEncMsgPromo = true;
             auto bicos = std::make_unique<TColBicos>();
             const auto bico = [&](const char* tanque, const char* codigo, double ei, double ef) {
                 auto b = std::make_unique<TBico>();
                 b->SetCodTanque(QString::fromLatin1(tanque));
                 b->SetCodBico(QString::fromLatin1(codigo));
                 b->SetEncerranteInicial(ei);
                 b->SetEncerranteFinal(ef);
                 bicos->Add(std::move(b));
             };
             // A code with a slash is read by position: TQ/04 gives tank 04, and 01/03 gives B01
             // and Bico03. The tank 02 is too short for characters 4-5, so its whole code is used.
             // Readings get five integer digits and three decimals: 110.5 prints as 00110,500.
             bico("TQ/04", "01/03", 100, 110.5);
             bico("02", "03/05", 50, 59.108);
             e.SetBicos(std::move(bicos));
         },
         {QStringLiteral("MD5 - ") + md5, QStringLiteral("T04 B01 Bico03 EI00100,000 EF00110,500"),
          QStringLiteral("T02 B03 Bico05 EI00050,000 EF00059,108"), operador}},
    };
    // A fresh environment per case keeps the parameters of one case out of the next. The operator
    // is set before the lines are built because the operator line is expected in every case.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        SaleEnvironment ambiente;
        auto op = std::make_unique<TOperador>();
        op->SetCodigo(QStringLiteral("7"));
        op->SetNome(QStringLiteral("ANA"));
        ambiente.controle().SetOperador(std::move(op));
        TZuvImp& impressora = ambiente.impressora();
        impressora.IniciaVenda();
        c.prepara(ambiente.params(), *impressora.Encerramento(), impressora);
        const QStringList linhas = impressora.MontaMensagemRodape();
        // Joined into one string so that a missing or misplaced line is visible in the failure
        // text; an empty line shows as two bars in a row.
        EXPECT_EQ(Aparadas(linhas).join(u'|').toStdString(), c.esperado.join(u'|').toStdString());
        for (const QString& l : linhas)
            EXPECT_EQ(l.size(), 48) << l.toStdString();
    }
}

TEST(MensagemRodape, FonesEContratosDosItensComSerie)
{
    SaleEnvironment ambiente;
    ambiente.params().ParaFat.ControleSerie = QStringLiteral("S");
    ambiente.params().ParaWEB.ProdutosChip = QStringLiteral("0123");
    // Returns the queued item by reference, so a caller can still change it, as the cancelled one
    // below does.
    const auto comSerie = [&](const QString& codigo, const QString& fone, const QString& contrato) -> TProduto& {
        TProduto& item = ambiente.Enfileira(codigo, 1, 1);
        auto serie = std::make_unique<TSerial>();
        serie->SetTelefone(fone);
        serie->SetContrato(contrato);
        item.SetSerial(std::move(serie));
        return item;
    };
    comSerie(QStringLiteral("10"), QStringLiteral("11-1111"), QStringLiteral("C1"));
    // Product 0123 is listed in ProdutosChip and is left out of both lines, and so is the
    // cancelled item 11. Items 10 and 12 remain, joined by a comma without a space.
    comSerie(QStringLiteral("0123"), QStringLiteral("99-9999"), QStringLiteral("CHIP"));
    comSerie(QStringLiteral("11"), QStringLiteral("22-2222"), QString()).SetCancelado(true);
    comSerie(QStringLiteral("12"), QStringLiteral("33-3333"), QStringLiteral("C3"));
    TZuvImp& impressora = ambiente.impressora();
    impressora.NumeroColunas = 40;
    impressora.IniciaVenda();
    const QStringList linhas = impressora.MontaMensagemRodape();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Fone(s)....: 11-1111,33-3333").leftJustified(40)));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Contrato(s): C1,C3").leftJustified(40)));
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), 40);
}

TEST(MensagemRodape, BlocoDoCliente)
{
    struct Caso {
        const char* nome;
        bool posto;
        QStringList modelo;
        QStringList esperado;
    };
    // The number in parentheses is a maximum, not a padding: Maria da Silva is cut to 10
    // characters as Maria da S, while the plate keeps its 7 of 8. In a line with a replaced field
    // the fixed text turns to upper case and the value keeps its own. Outside station mode $KM is
    // left as written and an empty phone leaves its label; in station mode a line that received no
    // value is dropped.
    const std::vector<Caso> casos = {
        {"normal: todas as linhas, campos cortados na largura",
         false,
         {QStringLiteral("Cliente: $CLIENTE(10)   "), QStringLiteral("Doc $CNPJCPF(14) Fone $FONE(20)"),
          QStringLiteral("Km $KM(5)"), QStringLiteral("--")},
         {QStringLiteral("CLIENTE: Maria da S"), QStringLiteral("DOC 12345678901 FONE "), QStringLiteral("Km $KM(5)"),
          QStringLiteral("--")}},
        {"posto: linha sem campo preenchido some",
         true,
         {QStringLiteral("Cliente: $CLIENTE(10)"), QStringLiteral("Fone $FONE(20)"), QStringLiteral("Placa $PLACA(8)"),
          QStringLiteral("--")},
         {QStringLiteral("CLIENTE: Maria da S"), QStringLiteral("PLACA ABC1234")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        SaleEnvironment ambiente;
        ambiente.params().ParamEcf.UsaPosto = c.posto ? QStringLiteral("S") : QStringLiteral("N");
        ambiente.params().ParamEcf.DadosClienteConfigManual = c.modelo;
        TZuvImp& impressora = ambiente.impressora();
        impressora.IniciaVenda();
        auto cliente = std::make_unique<TCliente>();
        cliente->SetNome(QStringLiteral("Maria da Silva"));
        cliente->SetCGCCPF(QStringLiteral("12345678901"));
        impressora.Encerramento()->SetCliente(std::move(cliente));
        impressora.Encerramento()->SetPlaca(QStringLiteral("ABC1234"));
        EXPECT_EQ(impressora.MontaDadosCliente(), c.esperado);
    }
}

TEST(MensagemRodape, CampoSemLarguraAvisaUmaVezPorLinha)
{
    SaleEnvironment ambiente;
    MessageScript mensagens;
    ambiente.params().ParamEcf.DadosClienteConfigManual = {QStringLiteral("$CLIENTE(20) $FONE("),
                                                           QStringLiteral("Tel $FONE(")};
    TZuvImp& impressora = ambiente.impressora();
    impressora.IniciaVenda();
    auto cliente = std::make_unique<TCliente>();
    cliente->SetNome(QStringLiteral("JOSE"));
    cliente->SetFone(QStringLiteral("5555"));
    impressora.Encerramento()->SetCliente(std::move(cliente));
    const QString aviso = QStringLiteral("O campo $FONE foi definido na configuração sem o tamanho para impressão.");
    // Two template lines have the unclosed field, so two warnings are expected. The field name is
    // removed, the phone is not printed and the stray parenthesis stays, while $CLIENTE on the
    // same line is still filled in.
    mensagens.Expect(aviso, mtErro).Expect(aviso, mtErro);
    EXPECT_EQ(impressora.MontaDadosCliente(), (QStringList{QStringLiteral("JOSE ("), QStringLiteral("TEL (")}));
}
