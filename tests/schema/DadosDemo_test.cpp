#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "data/firebird/Consulta.h"
#include "devices/bematech/classBematech.h"
#include "platform/CodePage.h"
#include "platform/WinIniFile.h"
#include "standins/simecf/ArquivoEstado.h"

#include "harness/Espera.h"
#include "harness/FakeDatabase.h"
#include "harness/SaleEnvironment.h"
#include "harness/TestDatabase.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using sql::Consulta;

QStringList Coluna(sql::Conexao& con, const QString& sql)
{
    Consulta q(con, sql);
    q.Abre();
    QStringList r;
    for (; !q.Eof(); q.Proximo())
        r << q.CampoPorNome(q.Campos().first()).Texto();
    return r;
}

bool Ean13Valido(const QString& codigo)
{
    if (codigo.size() != 13)
        return false;
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += codigo[i].digitValue() * (i % 2 ? 3 : 1);
    return codigo[12].digitValue() == (10 - soma % 10) % 10;
}

TEST(DadosDemo, ReferenciasDoCadastro)
{
    TestDatabase db(TestDatabase::Dados::Demo);
    EXPECT_EQ(Coluna(db.con(),
                     QStringLiteral("SELECT c.CodCliente FROM ParaFat f JOIN Cliente c ON c.CodCliente = f.ClienteAv")),
              QStringList{"00000000"});
    EXPECT_EQ(Coluna(db.con(), QStringLiteral("SELECT o.AtualEst || o.GeraRec || o.IntCxa FROM ParamEcf p "
                                              "JOIN CdOperc o ON o.CodOper = p.CdOperEcf WHERE p.CodEmpresa = '01'")),
              QStringList{"SS2"});
    EXPECT_EQ(Coluna(db.con(), QStringLiteral("SELECT Chave1 || '/' || Chave2 || '/' || Chave3 FROM ParaPesq")),
              QStringList{"Código Produto/Referência/Referência Fabricante"});
    EXPECT_EQ(Coluna(db.con(), QStringLiteral("SELECT Marca FROM PDVFISC")), QStringList{"DEMONSTRAÇÃO"});
    EXPECT_EQ(
        Coluna(db.con(), QStringLiteral("SELECT p.CodProd FROM Produto p WHERE NOT EXISTS (SELECT 1 FROM CompProd c "
                                        "WHERE c.CodProd = p.CodProd AND c.Estoque > 0)")),
        QStringList())
        << "every product has stock";
    EXPECT_GE(Coluna(db.con(), QStringLiteral("SELECT CodProd FROM Produto")).size(), 20);
    EXPECT_EQ(Coluna(db.con(), QStringLiteral("SELECT Descricao FROM Produto WHERE CHAR_LENGTH(Descricao) <> "
                                              "CHAR_LENGTH(TRIM(Descricao)) UNION ALL SELECT Nome FROM Cliente "
                                              "WHERE CHAR_LENGTH(Nome) <> CHAR_LENGTH(TRIM(Nome))")),
              QStringList())
        << "texts stored without padding";
}

TEST(DadosDemo, CodigosDeBarrasUnicosEValidos)
{
    TestDatabase db(TestDatabase::Dados::Demo);
    const QStringList codigos =
        Coluna(db.con(), QStringLiteral("SELECT Referencia FROM Produto WHERE CHAR_LENGTH(Referencia) = 13 UNION ALL "
                                        "SELECT CodBarra FROM ProdGrade"));
    EXPECT_EQ(QSet<QString>(codigos.begin(), codigos.end()).size(), codigos.size());
    for (const QString& c : codigos)
        EXPECT_TRUE(Ean13Valido(c)) << c.toStdString();
    EXPECT_EQ(Coluna(db.con(), QStringLiteral("SELECT CodProd FROM Produto WHERE CHAR_LENGTH(Referencia) <> 13")),
              QStringList{"000015"})
        << "only the scale product has a label reference";
}

TEST(DadosDemo, SenhaDoOperadorEADoREADME)
{
    TestDatabase db(TestDatabase::Dados::Demo);
    const QString guardada =
        Coluna(db.con(), QStringLiteral("SELECT Senha FROM CadOper WHERE CodOper = '00001'")).value(0);
    const auto funcoes = CriaFuncoesVorpane();
    EXPECT_EQ(funcoes->DecodificaIni(guardada, int(guardada.size() / 3)).trimmed(), QStringLiteral("1234"));
    QFile leiame(QStringLiteral(VORPANE_PASTA_FONTES "/README.md"));
    ASSERT_TRUE(leiame.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(leiame.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("operator `00001`, password `1234`")));
    const QString supervisor = Coluna(db.con(), QStringLiteral("SELECT SenhaLibECF FROM ParaCad")).value(0);
    EXPECT_EQ(supervisor, supervisor.toUpper());
    EXPECT_TRUE(texto.contains(QStringLiteral("supervisor release password `%1`").arg(supervisor)));
}

// The demo base folder as ./run.sh prepares it.
class PastaDemoTest : public ::testing::Test {
protected:
    void PreparaPasta(const QStringList& opcoes = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CRIABANCO"), QStringLiteral(VORPANE_PASTA_BIN "/CriaBanco"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"),
                QStringList{QStringLiteral(VORPANE_PASTA_FONTES "/scripts/demo-home.sh"), home.path()} + opcoes);
        ASSERT_TRUE(p.waitForFinished(kLimiteProgramaMs)) << "demo-home.sh did not end";
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    QByteArray Ini() const
    {
        QFile f(home.filePath(QStringLiteral("VorpaneECF.Ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Each product's printer tax code, with the given settings and that printer's own codes
    // for substitution, exemption and non-incidence.
    void ParaCadaProduto(const QString& ini, std::unique_ptr<TZuvImp> impressora,
                         const std::function<void(const TProduto&, const QString& codigo)>& confere) const;
    std::unique_ptr<sql::Conexao> Conecta() const
    {
        sql::ParametrosConexao p;
        p.caminho = home.filePath(QStringLiteral("VORPANE.FDB"));
        p.usuario = QStringLiteral("SYSDBA");
        return sql::Conexao::Conecta(p);
    }

    QTemporaryDir home;
};

TEST_F(PastaDemoTest, CriaOBancoUmaVezEDepoisOMantem)
{
    PreparaPasta();
    const QByteArray ini = Ini();
    EXPECT_TRUE(ini.contains("CAMINHO=VORPANE.FDB\r\n"));
    Conecta()->ExecutaDireto(
        QStringLiteral("INSERT INTO Bancos (CodBanco, NomeBanco) VALUES ('9998', 'MARCA DO TESTE')"));
    PreparaPasta();
    EXPECT_EQ(Coluna(*Conecta(), QStringLiteral("SELECT NomeBanco FROM Bancos WHERE CodBanco = '9998'")),
              QStringList{"MARCA DO TESTE"});
    EXPECT_EQ(Ini(), ini);
}

// The README's switch to the simulated printer: the printer named, its serial and grand
// total stored as the till reads them back, the rest of the settings kept, and the demo
// database in use moved aside for a fresh one.
TEST_F(PastaDemoTest, TrocaParaBematechGuardaSerieEGTEComecaUmBancoNovo)
{
    PreparaPasta();
    Conecta()->ExecutaDireto(
        QStringLiteral("INSERT INTO Bancos (CodBanco, NomeBanco) VALUES ('9998', 'MARCA DO TESTE')"));
    const QByteArray antes = Ini();
    PreparaPasta({QStringLiteral("--bematech")});

    const simecf::Estado ecf = simecf::LeEstado(home.filePath(QStringLiteral("simecf.json")));
    const plataforma::WinIniFile ini(home.filePath(QStringLiteral("VorpaneECF.Ini")));
    const auto le = [&ini](const char* secao, const char* chave) {
        return ini.ReadString(QLatin1String(secao), QLatin1String(chave));
    };
    EXPECT_EQ(le("IMPRESSORA", "MARCA"), QStringLiteral("BEMATECH"));
    EXPECT_EQ(le("IMPRESSORA", "MODELO"), QStringLiteral("MP20-FI II"));
    const TFuncoesVorpane f;
    EXPECT_EQ(f.DecodificaIni(le("IMPRESSORA", "SERIAL"), int(ecf.identidade.serie.size())), ecf.identidade.serie);
    EXPECT_EQ(f.DecodificaIni(le("LOCALCONFIG", "GRANDETOTAL"), 18),
              QString::number(ecf.grandeTotal).rightJustified(18, u'0'));
    const QByteArray depois = Ini();
    EXPECT_TRUE(depois.contains("CAMINHO=VORPANE.FDB\r\nUSER=SYSDBA\r\n")) << "the other settings stay";
    EXPECT_EQ(depois.count("\r\n"), antes.count("\r\n") + 1) << "one key added (SERIAL), the others replaced";
    EXPECT_EQ(QFileInfo(home.filePath(QStringLiteral("VorpaneECF.Ini"))).permissions()
                  & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFileDevice::Permissions())
        << "the grand total and the password stay owner-only";

    EXPECT_EQ(Coluna(*Conecta(), QStringLiteral("SELECT NomeBanco FROM Bancos WHERE CodBanco = '9998'")), QStringList())
        << "a fresh demo database";
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("VORPANE.FDB.*")}, QDir::Files).size(), 1)
        << "the previous one is kept aside";
    // The printer register names the simulated printer, so the files of its days carry its serial.
    const QStringList registro =
        Coluna(*Conecta(), QStringLiteral("SELECT numSerie FROM PdvFisc WHERE maquina = '001'"));
    ASSERT_EQ(registro.size(), 1);
    EXPECT_EQ(f.DecodificaIni(registro[0], int(ecf.identidade.serie.size())), ecf.identidade.serie);
    EXPECT_EQ(Coluna(*Conecta(), QStringLiteral("SELECT Marca FROM PdvFisc")), QStringList{QStringLiteral("BEMATECH")});
}

// Each maker's switch of the README: the printer named in the settings and in the printer
// register alike (the register files take it from the register, the Ato COTEPE file from the
// settings), the serial its maker's printers report given to the printer and stored, the
// columns of its line, and the totalizer lines its driver sends to the totalizers programmed
// on the printer.
struct TrocaDoLeiame {
    const char* opcao;
    const char* modelo; // given after the option; empty: the family's own
    const char* marca;
    const char* modeloGravado;
    const char* serie;
    int colunas;
    const char* recebimento;
    const char* sangria;
    const char* suprimento;
    bool gtDaDemonstracao;
};
const TrocaDoLeiame kTrocasDoLeiame[] = {
    {"--daruma", "FS600", "DARUMA", "FS600", "DR0206BR0000123", 48, "RC-Recebimento", "SA", "SU", false},
    {"--sweda", "", "SWEDA", "IFS-7000I", "SW000001", 48, "01-Recebimento", "02-Sangria", "03-Suprimento", false},
    {"--urano", "", "URANO", "URANO/1EFC", "UR0311SIM00000067890", 48, "01-Recebimento", "SA", "SU", true},
    {"--sweda-st", "ST-120", "SWEDA", "ST-120", "SW031300000000012345", 48, "RC-Recebimento", "SA", "SU", false},
    {"--digiarte", "", "DIGIARTE", "SIMULADA", "DG00000123", 48, "01-Recebimento", "SA", "SU", true},
    {"--elgin", "", "ELGIN", "SIMULADA", "EL0211SIM00000054321", 48, "01-Recebimento", "02-Sangria", "03-Suprimento",
     false},
    {"--epson", "", "EPSON", "SIMULADA", "EP0110SIM0000AB12345", 55, "01-Recebimento", "SA", "SU", false},
};
constexpr int kNumeroTrocas = int(std::size(kTrocasDoLeiame));

QStringList OpcoesDa(const TrocaDoLeiame& t)
{
    QStringList opcoes{QLatin1String(t.opcao)};
    if (*t.modelo)
        opcoes << QLatin1String(t.modelo);
    return opcoes;
}

// A test's name from a switch's options: "--sweda-st", "ST-120" gives "sweda_st_st_120".
std::string NomeDoTeste(const QStringList& opcoes)
{
    return opcoes.join(u'_').remove(QStringLiteral("--")).replace(u'-', u'_').toLower().toStdString();
}

// Two demo tills on one server database are two printers: no two switches give one serial,
// nor serials that end alike (the register files are named by a serial's last 14
// characters); the Bematech switch keeps the fresh printer's. Each switch's row below reads
// its serial from the printer.
TEST(PastaDemoTrocas, CadaTrocaDaUmaSerieDiferente)
{
    QMap<QString, QString> trocaDaSerie{
        {QStringLiteral("BE0912SIM00000012345").right(14), QStringLiteral("--bematech")}};
    for (const TrocaDoLeiame& t : kTrocasDoLeiame) {
        const QString fim = QLatin1String(t.serie).right(14);
        EXPECT_EQ(trocaDaSerie.value(fim, QLatin1String(t.opcao)).toStdString(), t.opcao)
            << "the serial of another switch";
        trocaDaSerie.insert(fim, QLatin1String(t.opcao));
    }
}

// Each switch runs on a folder the previous row's switch left (the first on the last's), as a
// shop trying one printer after another does: what one maker set must not outlive the next
// switch. Each is a test of its own, so a busy machine stretches one switch, not seven.
class PastaDemoTroca : public PastaDemoTest, public ::testing::WithParamInterface<int> {};

TEST_P(PastaDemoTroca, NomeiaAMesmaImpressoraNoIniENoCadastro)
{
    const TrocaDoLeiame& t = kTrocasDoLeiame[GetParam()];
    const TrocaDoLeiame& anterior = kTrocasDoLeiame[(GetParam() + kNumeroTrocas - 1) % kNumeroTrocas];
    ASSERT_NO_FATAL_FAILURE(PreparaPasta(OpcoesDa(anterior)));
    ASSERT_NO_FATAL_FAILURE(PreparaPasta(OpcoesDa(t)));

    const TFuncoesVorpane f;
    const simecf::Estado ecf = simecf::LeEstado(home.filePath(QStringLiteral("simecf.json")));
    const plataforma::WinIniFile ini(home.filePath(QStringLiteral("VorpaneECF.Ini")));
    const auto le = [&ini](const char* secao, const char* chave) {
        return ini.ReadString(QLatin1String(secao), QLatin1String(chave));
    };
    EXPECT_EQ(ecf.identidade.serie, QLatin1String(t.serie));
    EXPECT_EQ(ecf.identidade.colunas, t.colunas);
    EXPECT_EQ(ecf.naoFiscais.mid(0, 3),
              (QStringList{QStringLiteral("RC"), QStringLiteral("Sangria"), QStringLiteral("Suprimento")}));
    EXPECT_EQ(le("IMPRESSORA", "MARCA"), QLatin1String(t.marca));
    EXPECT_EQ(le("IMPRESSORA", "MODELO"), QLatin1String(t.modeloGravado));
    EXPECT_EQ(f.DecodificaIni(le("IMPRESSORA", "SERIAL"), int(ecf.identidade.serie.size())), ecf.identidade.serie);
    EXPECT_EQ(f.DecodificaIni(le("LOCALCONFIG", "GRANDETOTAL"), t.gtDaDemonstracao ? 1 : 18),
              t.gtDaDemonstracao ? QStringLiteral("0") : QString::number(ecf.grandeTotal).rightJustified(18, u'0'));
    EXPECT_EQ(le("TOTALIZADORES", "RECEBIMENTO"), QLatin1String(t.recebimento));
    EXPECT_EQ(le("TOTALIZADORES", "SANGRIA"), QLatin1String(t.sangria));
    EXPECT_EQ(le("TOTALIZADORES", "SUPRIMENTO"), QLatin1String(t.suprimento));
    EXPECT_EQ(Coluna(*Conecta(), QStringLiteral("SELECT TRIM(Marca) || ' / ' || TRIM(Modelo) FROM PdvFisc WHERE "
                                                "maquina = '001'")),
              QStringList{le("IMPRESSORA", "MARCA") + QStringLiteral(" / ") + le("IMPRESSORA", "MODELO")});
    const QStringList serie = Coluna(*Conecta(), QStringLiteral("SELECT numSerie FROM PdvFisc WHERE maquina = '001'"));
    ASSERT_EQ(serie.size(), 1);
    EXPECT_EQ(f.DecodificaIni(serie[0], int(ecf.identidade.serie.size())), ecf.identidade.serie);
}

INSTANTIATE_TEST_SUITE_P(Trocas, PastaDemoTroca, ::testing::Range(0, kNumeroTrocas),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return NomeDoTeste(OpcoesDa(kTrocasDoLeiame[i.param]).mid(0, 1));
                         });

// A shop's second till: its number, its printer programmed as ECF 2 (the number the printer's
// own records go under), and a printer register row of its own beside the first till's, so
// that the files of ECF 2 name its printer.
TEST_F(PastaDemoTest, SegundoCaixaTemNumeroEcfERegistroProprios)
{
    PreparaPasta({QStringLiteral("--elgin"), QStringLiteral("--pdv"), QStringLiteral("2")});

    const simecf::Estado ecf = simecf::LeEstado(home.filePath(QStringLiteral("simecf.json")));
    EXPECT_EQ(ecf.identidade.numeroEcf, QStringLiteral("002"));
    EXPECT_EQ(plataforma::WinIniFile(home.filePath(QStringLiteral("VorpaneECF.Ini")))
                  .ReadString(QStringLiteral("LOCALCONFIG"), QStringLiteral("PDV")),
              QStringLiteral("02"));
    EXPECT_EQ(Coluna(*Conecta(), QStringLiteral("SELECT maquina || ' ' || NumeroMaquina || ' ' || NumeroOrdemECF || "
                                                "' ' || TRIM(Marca) FROM PdvFisc ORDER BY maquina")),
              (QStringList{QStringLiteral("001 1 0001 DEMONSTRAÇÃO"), QStringLiteral("002 2 0002 ELGIN")}));
    const QStringList serie = Coluna(*Conecta(), QStringLiteral("SELECT numSerie FROM PdvFisc WHERE maquina = '002'"));
    ASSERT_EQ(serie.size(), 1);
    EXPECT_EQ(TFuncoesVorpane().DecodificaIni(serie[0], int(ecf.identidade.serie.size())), ecf.identidade.serie);
}

// Printers of one maker on the tills of one shop: each till's switch gives its printer a
// serial of its own, the number at the end of the switch's (till 01's, above) raised by the
// till's number less one; the Bematech switch so too on a printer still fresh. A test each,
// as the switches above.
struct SerieDoCaixa {
    const char* pdv;
    QStringList troca;
    const char* serie;
};
const SerieDoCaixa kSeriesDosCaixas[] = {
    {"02", {"--daruma", "FS600"}, "DR0206BR0000124"},
    {"03", {"--daruma"}, "DR0206BR0000125"},
    {"12", {"--sweda"}, "SW000012"},
    {"02", {"--bematech"}, "BE0912SIM00000012346"},
};

class CaixaDaLoja : public PastaDemoTest, public ::testing::WithParamInterface<SerieDoCaixa> {};

TEST_P(CaixaDaLoja, TemSeriePropria)
{
    const SerieDoCaixa& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(PreparaPasta(c.troca + QStringList{QStringLiteral("--pdv"), QLatin1String(c.pdv)}));
    const simecf::Estado ecf = simecf::LeEstado(home.filePath(QStringLiteral("simecf.json")));
    EXPECT_EQ(ecf.identidade.serie, QLatin1String(c.serie));
    const QString guardada = plataforma::WinIniFile(home.filePath(QStringLiteral("VorpaneECF.Ini")))
                                 .ReadString(QStringLiteral("IMPRESSORA"), QStringLiteral("SERIAL"));
    EXPECT_EQ(TFuncoesVorpane().DecodificaIni(guardada, int(guardada.size() / 3)), QLatin1String(c.serie));
}

INSTANTIATE_TEST_SUITE_P(Trocas, CaixaDaLoja, ::testing::ValuesIn(kSeriesDosCaixas),
                         [](const ::testing::TestParamInfo<SerieDoCaixa>& i) {
                             return NomeDoTeste(i.param.troca + QStringList{QLatin1String(i.param.pdv)});
                         });

// Fills the tax fields as the product lookup does, from the product's own columns.
void PreencheTributacao(const Consulta& q, TProduto& p)
{
    const auto texto = [&q](const char* c) { return q.CampoPorNome(QString::fromUtf8(c)).Texto().trimmed(); };
    const auto numero = [&q](const char* c) { return q.CampoPorNome(QString::fromUtf8(c)).Double(); };
    p.SetTipoProd(texto("TipoProd"));
    p.SetSubsTrib(texto("SubsTrib"));
    p.SetPercBaseIcms(numero("BaseIcmsReg00"));
    const bool servico = texto("TipoProd") == QLatin1String("S");
    p.SetTipoAliquota(servico                                        ? QStringLiteral("S")
                      : texto("PisConfRetido") == QLatin1String("0") ? QStringLiteral("R")
                                                                     : QStringLiteral("N"));
    const double ecf = numero("AliqIcmsPdv");
    p.SetAliquota(servico                                 ? numero("AliqIss")
                  : p.GetSubsTrib() == QLatin1String("S") ? 0
                  : ecf > 0                               ? ecf
                                                          : numero("AliqIcmsReg00"));
    if (p.GetSubsTrib() == QLatin1String("S"))
        p.SetSitTributaria(QStringLiteral("2"));
    else if (p.GetAliquota() > 0)
        p.SetSitTributaria(QStringLiteral("3"));
    else if (!texto("IsentoOutras").isEmpty())
        p.SetSitTributaria(texto("IsentoOutras"));
    else
        p.SetSitTributaria(p.GetPercBaseIcms() > 0 ? QStringLiteral("0") : QStringLiteral("1"));
}

void PastaDemoTest::ParaCadaProduto(const QString& ini, std::unique_ptr<TZuvImp> impressora,
                                    const std::function<void(const TProduto&, const QString& codigo)>& confere) const
{
    SaleEnvironment ambiente(ini, std::move(impressora));
    auto con = Conecta();
    Consulta q(*con, QStringLiteral("SELECT p.*, c.PisConfRetido, t.IsentoOutras FROM Produto p "
                                    "LEFT JOIN ClasFisc c ON c.CodClasFis = p.CodClasFis "
                                    "LEFT JOIN Cst t ON t.CodTribut = p.CodTribut00 ORDER BY p.CodProd"));
    q.Abre();
    for (; !q.Eof(); q.Proximo()) {
        TProduto p;
        p.SetCodProd(q.CampoPorNome(QStringLiteral("CodProd")).Texto());
        PreencheTributacao(q, p);
        QString codigo;
        ambiente.banco().RetornaAliquotaProduto(p, codigo);
        confere(p, codigo);
    }
}

TEST_F(PastaDemoTest, CadaProdutoTemCodigoDeAliquotaDaImpressora)
{
    PreparaPasta();
    QSet<QString> codigos;
    ParaCadaProduto(plataforma::DeCp1252(Ini()).remove(QLatin1Char('\r')), nullptr,
                    [&](const TProduto& p, const QString& codigo) {
                        EXPECT_NE(codigo, QStringLiteral("xx")) << p.GetCodProd().toStdString();
                        codigos.insert(codigo);
                    });
    // 17, 12, 25, ISS, substitution, exempt and non-incidence are all sold.
    EXPECT_EQ(codigos.size(), 7) << QStringList(codigos.begin(), codigos.end()).join(QLatin1Char(' ')).toStdString();
}

// The demo folder switched to the Bematech printer as the README says, by MARCA and MODELO
// only: the driver sends the first two characters of a product's code, which must be an
// index of the simulated printer's table holding the product's rate of the same tax, or one
// of the printer's codes for the untaxed totals.
TEST_F(PastaDemoTest, NaBematechCadaProdutoVaiComUmaAliquotaProgramadaNaImpressora)
{
    PreparaPasta();
    const QString simulada = home.filePath(QStringLiteral("simecf.json"));
    ASSERT_TRUE(QFile::exists(simulada)) << "the demo folder programs the simulated printer";
    const simecf::Estado ecf = simecf::LeEstado(simulada);
    const QString ini = plataforma::DeCp1252(Ini())
                            .remove(QLatin1Char('\r'))
                            .replace(QStringLiteral("MARCA=DEMONSTRAÇÃO"), QStringLiteral("MARCA=BEMATECH"))
                            .replace(QStringLiteral("MODELO=DEMONSTRAÇÃO"), QStringLiteral("MODELO=MP20-FI II"));
    const QStringList semAliquota{"FF", "II", "NN", "SF", "SI", "SN"};
    ParaCadaProduto(ini, std::make_unique<TBematech>(), [&](const TProduto& p, const QString& codigo) {
        SCOPED_TRACE(p.GetCodProd().toStdString() + " " + codigo.toStdString());
        const QString enviado = codigo.left(2);
        if (semAliquota.contains(enviado))
            return;
        bool numero = false;
        const int indice = enviado.toInt(&numero);
        ASSERT_TRUE(numero && enviado.size() == 2 && indice >= 1 && indice <= ecf.aliquotas.size());
        const simecf::Aliquota& programada = ecf.aliquotas.at(indice - 1);
        EXPECT_EQ(programada.percentual,
                  QStringLiteral("%1").arg(qRound(p.GetAliquota() * 100), 4, 10, QLatin1Char('0')));
        EXPECT_EQ(programada.iss, p.GetTipoProd() == QLatin1String("S"));
    });
}

} // namespace
