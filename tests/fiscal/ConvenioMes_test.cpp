// The Convênio 57/95 file of a generated month with coupons of two printers and exit
// invoices of every case, from the database to the signed file: the independent checker
// and the signature oracle accept it, a second run gives the same bytes, the warnings
// come back, and a failing database or a table-file back end leaves no file.
#include "fiscal/GeraConvenio57_95.h"

#include "core/config/AssinaturaEAD.h"
#include "core/config/Contexto.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassSintegra.h"
#include "data/sql/convenio/UDMGeraConvenio57_95.h"
#include "data/sql/uDmFireBird.h"
#include "harness/ChaveEad.h"
#include "harness/GeradorMovimento.h"
#include "harness/MessageScript.h"
#include "harness/OraculoEad.h"
#include "harness/SaleEnvironment.h"
#include "harness/TestDatabase.h"
#include "harness/fiscalcheck/FiscalCheck.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

class UltimoPasso : public convenio::TProgressoConvenio {
public:
    void Painel(int painel, const QString& texto) override
    {
        if (painel == 0)
            ultimo = texto;
    }
    void Medidor(int, int, bool) override {}
    QString ultimo;
};

class ConvenioMes : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco.Insere(QStringLiteral("Filiais"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")},
                                                  {QStringLiteral("InscEst"), QStringLiteral("9012345678")},
                                                  {QStringLiteral("RazaoSocial"), QStringLiteral("LOJA DO MES")},
                                                  {QStringLiteral("Estado"), QStringLiteral("PR")},
                                                  {QStringLiteral("Numero"), QStringLiteral("12")}}});
        gerador::OpcoesMovimento op;
        op.dias = 3;
        op.cuponsPorDia = 12;
        op.produtos = 40;
        op.notasSaida = true;
        gerador::GeraMovimento(banco.con(), op);
    }

    QString Caminho(const QString& nome) const { return ambiente.pasta.Path(nome); }

    fiscal::ResultadoConvenio Gera(const QString& nome)
    {
        fiscal::TGeraConvenio57_95 w(kInicio, progresso, Caminho(nome), kFim,
                                     std::make_unique<sql::TDMGeraConvenio57_95>(banco.con(), QStringLiteral("01")));
        return w.GeraArquivo();
    }

    QByteArray Le(const QString& nome) const
    {
        QFile f(Caminho(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const QDate kInicio{2026, 3, 1}, kFim{2026, 3, 31};
    // The step log on, where the run's warnings are recorded.
    SaleEnvironment ambiente{SaleEnvironment::DefaultIni().replace(QStringLiteral("[LOCALCONFIG]\n"),
                                                                   QStringLiteral("[LOCALCONFIG]\nLOG=SIM\n"))};
    TestDatabase banco;
    UltimoPasso progresso;
    MessageScript mensagens;
};

TEST_F(ConvenioMes, GeneratedMonthPassesTheCheckerAndTheOracle)
{
    const fiscal::ResultadoConvenio r = Gera(QStringLiteral("ArqConv5795.TXT"));
    ASSERT_TRUE(r.gerado) << r.motivo.toStdString();
    EXPECT_EQ(progresso.ultimo, u"Arquivo gerado...");
    EXPECT_TRUE(r.avisos.contains(QStringLiteral("Produto 999999 Não Encontrado !!!\rSera gerado como PRODUTO AVULSO")))
        << r.avisos.join(u'\n').toStdString();
    EXPECT_TRUE(r.avisos.contains(QStringLiteral("A Redução Z não foi lançada em: 01/03/2026 para o maquina 0001")))
        << r.avisos.join(u'\n').toStdString();

    const QString log = QString::fromLatin1(Le(QStringLiteral("VORPANEECF.LOG")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Convênio 57/95: A Redução Z não foi lançada em: 01/03/2026 para o maquina 0001")))
        << log.left(400).toStdString();

    ASSERT_TRUE(Gera(QStringLiteral("segunda.txt")).gerado);
    EXPECT_EQ(Le(QStringLiteral("segunda.txt")), Le(QStringLiteral("ArqConv5795.TXT")));

    const QString chave = ambiente.pasta.Path(QStringLiteral("priv_key.pem"));
    CriaChaveEad(chave);
    ead::AssinaEAD(Caminho(QStringLiteral("ArqConv5795.TXT")));
    const QByteArray assinado = Le(QStringLiteral("ArqConv5795.TXT"));
    const QList<fiscalcheck::Achado> achados = fiscalcheck::Verifica(assinado, fiscalcheck::Convenio5795(3, true));
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    EXPECT_EQ(ConfereEad(assinado, chave), QString());
    // Every case of invoice reached its records.
    const QString texto = QString::fromLatin1(assinado);
    for (const char* registro :
         {"\r\n50", "\r\n54", "\r\n60M", "\r\n60A", "\r\n60D", "\r\n60I", "\r\n60R", "\r\n61", "\r\n61R", "\r\n75"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(registro))) << registro;
}

// The lines of a file whose record code starts with this text.
QStringList Registros(const QByteArray& arquivo, const QString& codigo)
{
    QStringList l;
    for (const QString& linha : plataforma::DeCp1252(arquivo).split(QStringLiteral("\r\n")))
        if (linha.startsWith(codigo))
            l << linha;
    return l;
}

// An amount (2 decimals) or a quantity (3) as the records write it: scaled, zero-filled.
QString N(double valor, int largura, int casas = 2)
{
    return QString::number(qRound64(valor * (casas == 3 ? 1000 : 100))).rightJustified(largura, u'0');
}
QString X(const QString& texto, int largura)
{
    return texto.leftJustified(largura, u' ', true);
}
QString D(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// The 60 records as the reader holds them, written back in their layout: a field read at the
// wrong columns or scale gives back a line other than the one it came from.
QStringList Reescritas(const TSintegra& s, const QStringList& originais60M)
{
    QStringList l;
    for (int i = 0; i < s.NumeroRegistros60M(); ++i) {
        const TRegistro60M& r = *s.Registro60M(i);
        l << X(QStringLiteral("60M") + D(r.DataEmissao) + r.NumSerie + originais60M.value(i).mid(31, 5) + r.CupomInicial
                   + r.CupomFinal + r.ReducaoZ + r.ReinicioOperacao + N(r.VendaBruta, 16) + N(r.TotalizadorGeral, 16),
               126);
    }
    for (int i = 0; i < s.NumeroRegistros60A(); ++i) {
        const TRegistro60A& r = *s.Registro60A(i);
        l << X(QStringLiteral("60A") + D(r.DataEmissao) + r.NumSerie + r.AliqIcm + N(r.ValorTotal, 12), 126);
    }
    for (int i = 0; i < s.NumeroRegistros60D(); ++i) {
        const TRegistro60D& r = *s.Registro60D(i);
        l << X(QStringLiteral("60D") + D(r.DataEmissao) + r.NumSerie + X(r.CodProd, 14) + N(r.Quantidade, 13, 3)
                   + N(r.ValorTotal, 16) + N(r.BaseCalc, 16) + r.AliqIcm + N(r.ValorIcm, 13),
               126);
    }
    for (int i = 0; i < s.NumeroRegistros60I(); ++i) {
        const TRegistro60I& r = *s.Registro60I(i);
        l << X(QStringLiteral("60I") + D(r.DataEmissao) + r.NumSerie + r.Modelo + r.Cupom + r.Item + X(r.CodProd, 14)
                   + N(r.Quantidade, 13, 3) + N(r.ValorTotal, 13) + N(r.BaseCalc, 12) + r.AliqIcm + N(r.ValorIcm, 12),
               126);
    }
    for (int i = 0; i < s.NumeroRegistros60R(); ++i) {
        const TRegistro60R& r = *s.Registro60R(i);
        l << X(QStringLiteral("60R") + r.MesAno + X(r.CodProd, 14) + N(r.Quantidade, 13, 3) + N(r.ValorProd, 16)
                   + N(r.BaseCalc, 16) + r.AliqIcm,
               126);
    }
    return l;
}

// One printer's month: its 60 lines saved as the file the printer makes are read back to the
// figures written, every 60R under that printer's serial; once stored, the next run takes the
// stored rows in place of the ones it would work out from the (since changed) sales.
TEST_F(ConvenioMes, SixtyLinesReadBackAndStoredRowsWinTheNextRun)
{
    for (const char* tabela : {"VendPdv", "Encerra"})
        banco.con().ExecutaDireto(QStringLiteral("delete from %1 where Maquina = '0002'").arg(QLatin1String(tabela)));
    ASSERT_TRUE(Gera(QStringLiteral("primeira.txt")).gerado);
    const QByteArray primeira = Le(QStringLiteral("primeira.txt"));
    const QStringList sessenta = Registros(primeira, QStringLiteral("60"));
    for (const char* codigo : {"60M", "60A", "60D", "60I", "60R"})
        ASSERT_FALSE(Registros(primeira, QString::fromLatin1(codigo)).isEmpty()) << codigo;
    {
        QFile f(plataforma::CaminhoBase(QStringLiteral("SINTEGRA.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(plataforma::ParaCp1252(sessenta.join(QStringLiteral("\r\n"))));
    }

    TSintegra lido;
    ASSERT_TRUE(lido.LeArquivo());
    QStringList esperadas;
    for (const char* codigo : {"60M", "60A", "60D", "60I", "60R"})
        esperadas += Registros(primeira, QString::fromLatin1(codigo));
    EXPECT_EQ(Reescritas(lido, Registros(primeira, QStringLiteral("60M"))).join(u'\n').toStdString(),
              esperadas.join(u'\n').toStdString());
    for (int i = 0; i < lido.NumeroRegistros60R(); ++i)
        EXPECT_EQ(lido.Registro60R(i)->NumSerie, gerador::SerieMaquina(QStringLiteral("0001")).leftJustified(20));

    const std::unique_ptr<sql::Conexao> conexao = banco.OutraConexao();
    TDmFireBird dm;
    dm.TrocaConexao(conexao.get(), banco.Caminho());
    ASSERT_TRUE(dm.GravaRegistrosSintegra());
    banco.con().ExecutaDireto(QStringLiteral("update VendPdv set VlrUnit = VlrUnit * 2, TotalItem = TotalItem * 2, "
                                             "Quantidade = Quantidade + 1"));
    ASSERT_TRUE(Gera(QStringLiteral("segunda.txt")).gerado);
    EXPECT_EQ(Registros(Le(QStringLiteral("segunda.txt")), QStringLiteral("60")).join(u'\n').toStdString(),
              sessenta.join(u'\n').toStdString());
}

// Each printer stores its own month: both months of a product at one rate add up in its one
// 60R line, whichever printer came first.
TEST_F(ConvenioMes, StoredMonthsOfTwoPrintersAddUpPerProduct)
{
    const QString produto =
        QString::fromStdString(banco.Le(QStringLiteral("VendPdv"), {QStringLiteral("CodProd")})[0][0]);
    const struct {
        const char* maquina;
        double quantidade, valor;
    } meses[] = {{"0001", 1, 10}, {"0002", 2, 20.5}};
    for (const auto& m : meses)
        banco.Insere(QStringLiteral("SINTEGRA60R"),
                     {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                       {QStringLiteral("NUMSERIE"), gerador::SerieMaquina(QLatin1String(m.maquina))},
                       {QStringLiteral("MES_ANO"), QStringLiteral("032026")},
                       {QStringLiteral("CODPROD"), produto},
                       {QStringLiteral("ALIQICM"), QStringLiteral("1800")},
                       {QStringLiteral("QUANTIDADE"), m.quantidade},
                       {QStringLiteral("VALORPROD"), m.valor},
                       {QStringLiteral("BASECALC"), m.valor}}});
    ASSERT_TRUE(Gera(QStringLiteral("ArqConv5795.TXT")).gerado);
    const QStringList r = Registros(Le(QStringLiteral("ArqConv5795.TXT")), QStringLiteral("60R"));
    ASSERT_EQ(r.size(), 1) << r.join(u'\n').toStdString();
    EXPECT_EQ(r[0].mid(9, 14).trimmed(), produto);
    EXPECT_EQ(r[0].mid(23, 13), u"0000000003000");
    EXPECT_EQ(r[0].mid(36, 16), u"0000000000003050");
    EXPECT_EQ(r[0].mid(68, 4), u"1800");
}

// The whole file, byte for byte, against the one this month gave when it was first
// checked: some printer-days bring their own Sintegra rows (every record kind, and only
// some of a day's products), the rest are worked out from the items.
TEST_F(ConvenioMes, FileKeepsItsBytes)
{
    for (const char* sql :
         {"insert into SINTEGRA60D (CODEMPRESA, NUMSERIE, DATAEMISSAO, CODPROD, ALIQICM, QUANTIDADE, VALORTOTAL, "
          "BASECALC, VALORICM) select '01', 'GERADOR0001', e.Dt_Movimento, v.CodProd, '1700', sum(v.Quantidade), "
          "12.5, 10, 1.7 from VendPdv v inner join Encerra e on e.CodEmpresa = v.CodEmpresa and e.Pdv = v.Pdv and "
          "e.Cupom = v.Cupom where e.Dt_Movimento = '2026-03-02' and v.Item = '001' group by 1, 2, 3, 4, 5",
          "insert into SINTEGRA60A (CODEMPRESA, NUMSERIE, DATAEMISSAO, ALIQICM, VALORTOTAL) "
          "values ('01', 'GERADOR0001', '2026-03-02', '1700', 321.45)",
          "insert into SINTEGRA60M (CODEMPRESA, NUMSERIE, DATAEMISSAO, CUPOMINICIAL, CUPOMFINAL, REDUCAOZ, "
          "REINICIOOPERACAO, VENDABRUTA, TOTALIZADORGERAL) values ('01', 'GERADOR0002', '2026-03-03', '000007', "
          "'000012', '000031', '002', 500, 98765.43)",
          "insert into SINTEGRA60I (CODEMPRESA, NUMSERIE, DATAEMISSAO, CODPROD, ALIQICM, ITEM, CUPOM, MODELO, "
          "QUANTIDADE, VALORTOTAL, BASECALC, VALORICM) values ('01', 'GERADOR0002', '2026-03-03', '999998', "
          "'1700', '1', '77', '2D', 2, 20, 20, 3.4)",
          "insert into SINTEGRA60R (CODEMPRESA, NUMSERIE, MES_ANO, CODPROD, ALIQICM, QUANTIDADE, VALORPROD, "
          "BASECALC) values ('01', 'GERADOR0002', '032026', '999997', '1700', 3, 30, 30)"})
        banco.con().ExecutaDireto(QString::fromLatin1(sql));
    const fiscal::ResultadoConvenio r = Gera(QStringLiteral("ArqConv5795.TXT"));
    ASSERT_TRUE(r.gerado) << r.motivo.toStdString();
    QFile esperado(QStringLiteral(VORPANE_PASTA_FONTES "/tests/fiscal/convenio/ArqConv5795.TXT"));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    const QByteArray gerado = Le(QStringLiteral("ArqConv5795.TXT"));
    EXPECT_EQ(QString::fromLatin1(gerado).split(QStringLiteral("\r\n")),
              QString::fromLatin1(esperado.readAll()).split(QStringLiteral("\r\n")));
}

TEST_F(ConvenioMes, DatabaseFailureLeavesNoFile)
{
    banco.con().ExecutaDireto(QStringLiteral("drop table SINTEGRA60I"));
    const fiscal::ResultadoConvenio r = Gera(QStringLiteral("ArqConv5795.TXT"));
    EXPECT_FALSE(r.gerado);
    EXPECT_FALSE(r.motivo.isEmpty());
    EXPECT_EQ(progresso.ultimo, u"Erro ao gerar o arquivo...");
    EXPECT_FALSE(QFile::exists(Caminho(QStringLiteral("ArqConv5795.TXT"))));
}

TEST_F(ConvenioMes, TableFileBackEndIsRefused)
{
    // The test database interface has no SQL attachment, as the table-file back end.
    ASSERT_EQ(DmPdvFisc()->RetornaConexaoLocal(), nullptr);
    fiscal::TGeraConvenio57_95 w(kInicio, progresso, Caminho(QStringLiteral("ArqConv5795.TXT")), kFim,
                                 sql::CriaGeradorConvenio57_95(*DmPdvFisc()));
    const fiscal::ResultadoConvenio r = w.GeraArquivo();
    EXPECT_FALSE(r.gerado);
    EXPECT_FALSE(r.motivo.isEmpty());
    EXPECT_FALSE(QFile::exists(Caminho(QStringLiteral("ArqConv5795.TXT"))));
}

} // namespace
