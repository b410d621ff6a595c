// The Farmácia Popular client against the test peer, stepped from the client's own waits:
// the files as the outside program finds them, the replies applied to the sale, the
// confirmation and the reversal, and what happens when the program is slow or silent.
#include "FarmaciaPopularTeste.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

using farmpopsim::Resposta;

namespace {

// The question put when the wait for a reply runs out. Both halves of the no-reply test expect
// this same text, one answering Não and the other Sim, with the carriage return splitting it into
// two lines.
const QString kNaoRespondeu =
    QStringLiteral("O programa Farmácia Popular não respondeu.\rDeseja continuar aguardando?");

// Builds file content from bare lines. The separators given here are plain LF, and TextoIni1252
// turns the text into the bytes that sit on disk, so expected and planted files share one encoding
// and one line ending.
QByteArray Linhas1252(const QStringList& linhas)
{
    return TextoIni1252(linhas.join(QLatin1Char('\n')));
}

} // namespace

// Follows one request from open file to finished one: header and items go to 00000037.CRIA, which
// the peer must ignore, and closing it leaves 00000037.EA with the full content. The counter
// starts at 36, so the request takes 37, padded to eight digits.
TEST(FarmaciaPopular, SolicitacaoGravadaComoCriaEEntregueComoEa)
{
    FarmaciaPopularTeste t;
    t.amb.banco().codigoSolicitacao = 36;
    TProduto& p = t.ItemDoPrograma(QStringLiteral("1"), QStringLiteral("7891234567895"), 2, 6.25);
    // An accented description is needed here: in UTF-8 Ç and à take two bytes, so a line written
    // in the wrong encoding would differ from the expected bytes and lose its fixed width.
    p.SetDescricao(QStringLiteral("MEDICAÇÃO"));
    t.ItemDoPrograma(QStringLiteral("2"), QStringLiteral("7890000000017"), 1.5, 10);

    TFarmaciaPopularArquivos& c = *t.cliente;
    // The last two arguments change places in the record: 123456 comes first, padded to 20
    // characters, and "sp" closes the line in capitals.
    c.GravaCabecalhoAutorizacao(QStringLiteral("15/03/2024"), QStringLiteral("529.982.247-25"), QStringLiteral("sp"),
                                QStringLiteral("123456"));
    EXPECT_EQ(c.NumeroSolicitacao(), QStringLiteral("00000037"));
    EXPECT_TRUE(QFile::exists(t.Envio(QStringLiteral("00000037.CRIA"))));
    for (int i = 0; i < 2; ++i) {
        TProduto& item = *t.amb.fila().GetItem(i);
        // Quantity and total go in as Brazilian text without forced decimals: 2 x 6.25 becomes
        // "12,5" and 1.5 x 10 becomes "15". The record sets them right-aligned in fields of 5 and
        // 10 characters.
        c.GravaItemAutorizacao(item.GetReferencia(), item.GetDescricao(), QStringLiteral("3"),
                               TextoGeralBr(item.GetQuantidade()), TextoGeralBr(item.GetTotalItem(*Funcoes())),
                               QStringLiteral("00000"));
    }
    // The outside program never takes a request still being written.
    t.programa.Passo();
    EXPECT_TRUE(t.programa.Requisicoes().empty());
    EXPECT_FALSE(QFile::exists(t.Envio(QStringLiteral("00000037.EA"))));

    // Closing is what hands the request over. Until this call the content sits under .CRIA;
    // afterwards that name is gone and the .EA file must already be whole.
    c.FechaSolicitacao();
    EXPECT_FALSE(QFile::exists(t.Envio(QStringLiteral("00000037.CRIA"))));
    const QByteArray esperado = Linhas1252({
        QStringLiteral("0115/03/2024529.982.247-25123456              SP"),
        QStringLiteral("027891234567895       ") + QStringLiteral("MEDICAÇÃO").leftJustified(50)
            + QStringLiteral("    3    2      12,500000"),
        QStringLiteral("027890000000017       ") + QStringLiteral("PRODUTO 2").leftJustified(50)
            + QStringLiteral("    3  1,5        1500000"),
    });
    EXPECT_EQ(t.amb.pasta.ReadBytes(QStringLiteral("drives/c/FP/ENVIO/00000037.EA")), esperado);
    // "MEDICAÇÃO" is one byte a character in 1252, so the line keeps its 97 bytes.
    EXPECT_EQ(esperado.split('\n').at(1).size(), 97 + 1);
}

// Runs the three exchanges of one sale in their order: authorisation, confirmation, reversal. They
// share the request number 00000001 and differ by extension, EA, EC and EE.
TEST(FarmaciaPopular, AutorizacaoConfirmacaoEEstorno)
{
    FarmaciaPopularTeste t;
    MessageScript script;
    TProduto& a = t.ItemDoPrograma(QStringLiteral("1"), QStringLiteral("7891234567895"), 2, 10);
    TProduto& b = t.ItemDoPrograma(QStringLiteral("2"), QStringLiteral("7890000000017"), 3, 5);
    // Three units of the second product are asked for and two granted, so the test can tell
    // whether the client applies the granted quantity or the requested one.
    t.programa.AutorizaQuantidade(QStringLiteral("7890000000017"), 2);
    t.Solicita();
    ASSERT_EQ(t.cliente->LeRespostaAutorizacao(), 1);
    EXPECT_EQ(t.cliente->NumeroAutorizacao, QStringLiteral("AUT20260001"));
    EXPECT_EQ(t.cliente->NomePaciente, QStringLiteral("JOSÉ DA CONCEIÇÃO ÁVILA"));
    EXPECT_FLOAT_EQ(a.GetQtdeAutorizadaFP(), 2.0f);
    EXPECT_FLOAT_EQ(a.GetVlrMinisterioFP(), 18.0f);
    EXPECT_FLOAT_EQ(a.GetVlrPacienteFP(), 2.0f);
    EXPECT_FLOAT_EQ(b.GetQtdeAutorizadaFP(), 2.0f);
    // The share follows the granted quantity: 2 x 5 = 10, of which 9 is the ministry's part.
    // Worked from the three requested units it would be 13.5.
    EXPECT_FLOAT_EQ(b.GetVlrMinisterioFP(), 9.0f);

    EXPECT_TRUE(t.cliente->ConfirmaAutorizacao(QStringLiteral("000123")));
    EXPECT_TRUE(t.cliente->EstornaAutorizacao(QStringLiteral("000123")));
    const auto r = t.programa.Requisicoes();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].arquivo, QStringLiteral("00000001.EA"));
    EXPECT_EQ(r[1].arquivo, QStringLiteral("00000001.EC"));
    EXPECT_EQ(r[1].linhas, QStringList{QStringLiteral("05000123")});
    EXPECT_EQ(r[2].arquivo, QStringLiteral("00000001.EE"));
    EXPECT_EQ(r[2].linhas, QStringList{QStringLiteral("05000123")});
    // The peer flags a request not whole, a wrong record or width, a line without CR LF.
    EXPECT_TRUE(t.programa.Falhas().isEmpty()) << t.programa.Falhas().join('\n').toStdString();
    // A product granted in part still counts as applied, so the log gives 2 and 0 although the
    // second item received fewer units than it asked for.
    EXPECT_TRUE(t.Log().contains(QStringLiteral("autorização AUT20260001: 2 produto(s) aplicado(s), 0 ignorado(s)")));
}

// Four replies that must leave the sale untouched: two refusals, whose own text is shown, and two
// broken replies, whose message names the line and the record at fault.
TEST(FarmaciaPopular, RecusasMostradasSemAutorizarNada)
{
    const struct {
        const char* nome;
        Resposta resposta;
        QString mensagem;
    } casos[] = {
        {"06 sozinho", Resposta::SoErro, QStringLiteral("CPF DO PACIENTE NÃO CADASTRADO NO PROGRAMA")},
        {"06 depois dos itens", Resposta::ErroAposItens, QStringLiteral("CPF DO PACIENTE NÃO CADASTRADO NO PROGRAMA")},
        {"numero malformado", Resposta::NumeroMalformado,
         QStringLiteral(
             "A resposta do programa Farmácia Popular é inválida (linha 2): número \"1x2\" no registro 04.")},
        {"registro cortado", Resposta::RegistroCortado,
         QStringLiteral("A resposta do programa Farmácia Popular é inválida (linha 2): registro 04 incompleto.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh fixture for each case restarts the counter, the folders and the sale, so nothing
        // granted or left on disk by one case reaches the next.
        FarmaciaPopularTeste t;
        MessageScript script;
        script.Expect(c.mensagem, mtInformacao);
        TProduto& a = t.ItemDoPrograma(QStringLiteral("1"), QStringLiteral("7891234567895"), 2, 10);
        t.ItemDoPrograma(QStringLiteral("2"), QStringLiteral("7890000000017"), 1, 10);
        t.programa.Programa(c.resposta);
        t.Solicita();
        EXPECT_EQ(t.cliente->LeRespostaAutorizacao(), 0);
        EXPECT_FLOAT_EQ(a.GetQtdeAutorizadaFP(), 0.0f);
        EXPECT_TRUE(t.cliente->NumeroAutorizacao.isEmpty());
    }
}

// An EAN that is not in the sale does not void the reply: the known product is applied, the call
// still returns 1, and the stray one is logged and counted as ignored.
TEST(FarmaciaPopular, ProdutoDesconhecidoNaRespostaRegistradoNoLog)
{
    FarmaciaPopularTeste t;
    MessageScript script;
    TProduto& a = t.ItemDoPrograma(QStringLiteral("1"), QStringLiteral("7891234567895"), 2, 10);
    t.programa.Programa(Resposta::EanDesconhecido);
    t.Solicita();
    EXPECT_EQ(t.cliente->LeRespostaAutorizacao(), 1);
    EXPECT_FLOAT_EQ(a.GetQtdeAutorizadaFP(), 2.0f);
    EXPECT_TRUE(t.Log().contains(QStringLiteral("7890000000000 não está na venda")));
    EXPECT_TRUE(t.Log().contains(QStringLiteral("1 produto(s) aplicado(s), 1 ignorado(s)")));
}

TEST(FarmaciaPopular, ProntoEmQualquerDasDuasPastas)
{
    FarmaciaPopularTeste t;
    t.programa.DefinePronto(false);
    EXPECT_FALSE(t.cliente->ProgramaAtivo());
    t.amb.pasta.WriteBytes(FarmaciaPopularTeste::PastaPronto(1) + QStringLiteral("PRONTO.TXT"), "1");
    EXPECT_TRUE(t.cliente->ProgramaAtivo());
    // The hand-written file goes before the peer is made ready again; otherwise it would satisfy
    // the last check by itself and the peer's own signal would go untested.
    QFile::remove(t.amb.pasta.Path(FarmaciaPopularTeste::PastaPronto(1) + QStringLiteral("PRONTO.TXT")));
    t.programa.DefinePronto(true);
    EXPECT_TRUE(t.cliente->ProgramaAtivo());
}

// Another till on the shared database moves the counter between the request and its reply.
TEST(FarmaciaPopular, RespostaEConfirmacaoPeloNumeroDaPropriaSolicitacao)
{
    FarmaciaPopularTeste t;
    MessageScript script;
    t.amb.banco().codigoSolicitacao = 36;
    TProduto& a = t.ItemDoPrograma(QStringLiteral("1"), QStringLiteral("7891234567895"), 1, 10);
    t.Solicita();
    // The request went out as 37. A client that read the counter again would now look for the
    // reply of 38 and confirm under that number.
    t.amb.banco().codigoSolicitacao = 38;
    ASSERT_EQ(t.cliente->LeRespostaAutorizacao(), 1);
    EXPECT_FLOAT_EQ(a.GetQtdeAutorizadaFP(), 1.0f);
    EXPECT_TRUE(t.cliente->ConfirmaAutorizacao(QStringLiteral("000124")));
    EXPECT_EQ(t.programa.Requisicoes().back().arquivo, QStringLiteral("00000037.EC"));

    // A client that made no request (the reversal of the functions menu) takes the counter.
    TFarmaciaPopularArquivos estorno(t.temporizador, FarmaciaPopularTeste::LimiteCurto());
    EXPECT_TRUE(estorno.EstornaAutorizacao(QStringLiteral("000124")));
    EXPECT_EQ(t.programa.Requisicoes().back().arquivo, QStringLiteral("00000038.EE"));
}

// A reply of the same number left from an earlier exchange (a counter reset by a restore).
TEST(FarmaciaPopular, RespostaAntigaApagadaAntesDaSolicitacao)
{
    FarmaciaPopularTeste t;
    MessageScript script;
    t.amb.banco().codigoSolicitacao = 36;
    t.ItemDoPrograma(QStringLiteral("1"), QStringLiteral("7891234567895"), 1, 10);
    // The stale content is a refusal record on purpose: were it read in place of the new reply,
    // the authorisation would return 0 and the test would stop at the ASSERT.
    const QByteArray antiga = Linhas1252({QStringLiteral("06 RESPOSTA DE OUTRA VENDA")});
    t.amb.pasta.WriteBytes(QStringLiteral("drives/c/FP/RECEBE/00000037.RA"), antiga);
    t.amb.pasta.WriteBytes(QStringLiteral("drives/c/FP/RECEBE/00000037.RC"), antiga);
    t.Solicita();
    ASSERT_EQ(t.cliente->LeRespostaAutorizacao(), 1);
    EXPECT_TRUE(t.cliente->ConfirmaAutorizacao(QStringLiteral("000125")));
    // Success alone would not show that the old confirmation reply was replaced, so the bytes now
    // on disk are compared with the planted ones.
    EXPECT_NE(t.amb.pasta.ReadBytes(QStringLiteral("drives/c/FP/RECEBE/00000037.RC")), antiga);
    EXPECT_TRUE(t.Log().contains(QStringLiteral("resposta antiga apagada")));
}

// Covers both answers to the question asked at the end of the wait. Não gives up with 0 and a log
// entry; Sim goes on waiting, and a late reply is then applied as usual.
TEST(FarmaciaPopular, SemRespostaPerguntaSeContinuaAguardando)
{
    {
        SCOPED_TRACE("Não");
        FarmaciaPopularTeste t;
        MessageScript script;
        script.Expect(kNaoRespondeu, mtConfirmacao, mbSimNao, mrNao);
        t.ItemDoPrograma(QStringLiteral("1"), QStringLiteral("7891234567895"), 1, 10);
        t.programa.Programa(Resposta::Nenhuma);
        t.Solicita();
        EXPECT_EQ(t.cliente->LeRespostaAutorizacao(), 0);
        // Polled at the interval up to the bound, then nothing more.
        EXPECT_EQ(t.temporizador->pausas, (std::vector<int>(4, 500)));
        EXPECT_TRUE(t.Log().contains(QStringLiteral("o operador desistiu")));
    }
    {
        SCOPED_TRACE("Sim");
        FarmaciaPopularTeste t;
        MessageScript script;
        script.Expect(kNaoRespondeu, mtConfirmacao, mbSimNao, mrSim);
        TProduto& a = t.ItemDoPrograma(QStringLiteral("1"), QStringLiteral("7891234567895"), 1, 10);
        // With six steps of delay the reply misses the first four polls and arrives during the
        // wait that follows the Sim, so the question is expected a single time.
        t.programa.DefineAtraso(6);
        t.Solicita();
        EXPECT_EQ(t.cliente->LeRespostaAutorizacao(), 1);
        EXPECT_FLOAT_EQ(a.GetQtdeAutorizadaFP(), 1.0f);
        // Seven polls (the reply came at the seventh step), then the pause before reading.
        EXPECT_EQ(t.temporizador->pausas, (std::vector<int>(8, 500)));
    }
}

TEST(FarmaciaPopular, ConfirmacaoRecusadaPeloPrograma)
{
    FarmaciaPopularTeste t;
    MessageScript script;
    t.ItemDoPrograma(QStringLiteral("1"), QStringLiteral("7891234567895"), 1, 10);
    t.Solicita();
    ASSERT_EQ(t.cliente->LeRespostaAutorizacao(), 1);
    // The refusal is programmed after the authorisation has been read; set earlier, it would
    // answer that exchange instead of the confirmation.
    t.programa.Programa(Resposta::SoErro);
    script.Expect(QStringLiteral("CPF DO PACIENTE NÃO CADASTRADO NO PROGRAMA"), mtInformacao);
    EXPECT_FALSE(t.cliente->ConfirmaAutorizacao(QStringLiteral("000126")));
}

// With a folder that does not exist the header cannot be written, and the failure must surface as
// ErroArquivoFarmaciaPopular at that first call, with the file named in its text.
TEST(FarmaciaPopular, ArquivoQueNaoPodeSerGravado)
{
    FarmaciaPopularTeste t;
    t.amb.params().Farmacias.CAMINHO_AUT_PRE_VENDA = QStringLiteral("C:\\NAOEXISTE");
    try {
        t.cliente->GravaCabecalhoAutorizacao(QStringLiteral("15/03/2024"), QStringLiteral("529.982.247-25"),
                                             QStringLiteral("SP"), QStringLiteral("1"));
        // FAIL leaves the test function by returning, so reaching this line reports the missing
        // exception. An exception of another type would pass the catch below and be reported by
        // GoogleTest.
        FAIL() << "gravou numa pasta que não existe";
    } catch (const ErroArquivoFarmaciaPopular& e) {
        const QString texto = QString::fromStdString(e.what());
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível gravar o arquivo "))) << e.what();
        EXPECT_TRUE(texto.contains(QStringLiteral("00000001.CRIA.\r"))) << e.what();
    }
}
