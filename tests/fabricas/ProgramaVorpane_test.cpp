// The program entry run whole on a demo base folder, offscreen.
#include "fabricas/forms/ProgramaVorpane.h"

#include "closing/operador/forms/Senha.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/forms/FormMessage.h"
#include "data/firebird/Conexao.h"
#include "harness/ChildTest.h"
#include "harness/DemoBaseFolder.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/ServidorMudo.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

// Calls the program's entry point as a whole and judges it from outside: its exit code, the
// messages shown, the windows left and the files in the base folder. Each run gets a folder of its
// own, prepared as a demo and, in the refusal tests, spoilt in one way first. The request to end
// is state of the process that outlives a run, so tests that run the program in this process
// forget it before the next one. The signal test uses a child process instead.
TEST(ProgramaVorpane, LoginCanceladoEncerraOPrograma)
{
    TempBaseFolder pasta;
    PrepareDemoBaseFolder(pasta);
    MessageScript script;
    ModalDriver driver;
    driver.Expect<TFSenha>(
        [](TFSenha* senha) { FindControl<QPushButton>(senha, QStringLiteral("BtCancelar"))->click(); });

    EXPECT_EQ(ExecutaPrograma(), 0) << "the operator's own choice is an orderly end";

    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(TerminoSolicitado());
    EsqueceTermino();
    ExpectNoTopLevelWindow();
}

namespace {

// Its presence marks the process as the child, and its value says which window the signal must
// meet.
const char* const kFilhoSinal = "VORPANE_TESTE_SINAL_TERMINO";

} // namespace

// The child: the program whole on the folder its parent prepared, told to end by a
// SIGTERM while a modal window is open: the login (the database is attached by then), or
// the start-up's message that the database cannot be reached ("mensagem").
TEST(ProgramaVorpane, FilhoDoSinal)
{
    if (qEnvironmentVariableIsEmpty(kFilhoSinal))
        GTEST_SKIP() << "run as the child of ProgramaVorpane.SigtermEncerraPeloCaminhoOrdenado";
    const bool naMensagem = qEnvironmentVariable(kFilhoSinal) == QStringLiteral("mensagem");
    // Built only for the login case. In the message case the real message window has to open, so
    // its presenter is set and no script is made.
    std::optional<MessageScript> script;
    if (naMensagem)
        DefineApresentadorMensagem(ApresentaFormMessage);
    else
        script.emplace();
    // The modal window is watched for without the modal driver's limit: on a loaded machine
    // the start-up before it takes longer, and the parent's limit bounds the run anyway.
    bool enviado = false;
    // A timer still fires inside the event loop of a modal window, which is where the program is
    // waiting when the signal has to come.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // In the message case any modal window will do; in the other it must be the login itself,
        // so a different window does not set off the signal.
        if (!enviado && (naMensagem ? modal != nullptr : qobject_cast<TFSenha*>(modal) != nullptr)) {
            // Marked before the signal goes out, so that later ticks do not send a second one.
            enviado = true;
            ::kill(::getpid(), SIGTERM);
        }
    });
    vigia.start(10);

    ExecutaPrograma();

    // Tells an end caused by the signal from a program that ended before the awaited window came
    // up.
    EXPECT_TRUE(enviado);
    EXPECT_TRUE(TerminoSolicitado());
    ExpectNoTopLevelWindow();
}

// Starts the child once per window, each time on a fresh demo folder, and requires it to end by
// itself within the limit with its own checks passed.
TEST(ProgramaVorpane, SigtermEncerraPeloCaminhoOrdenado)
{
    if (!qEnvironmentVariableIsEmpty(kFilhoSinal))
        GTEST_SKIP() << "the child runs only its own test";
    for (const char* onde : {"login", "mensagem"}) {
        SCOPED_TRACE(onde);
        TempBaseFolder pasta;
        PrepareDemoBaseFolder(pasta);
        // Without its database file the start-up cannot connect, which brings up the message
        // window the child waits for.
        if (qstrcmp(onde, "mensagem") == 0) {
            ASSERT_TRUE(QFile::remove(pasta.Path(QStringLiteral("VORPANE.FDB"))));
        }

        // The limit is 60000 ms for the whole child run, and the last argument becomes the value
        // the child reads from the variable.
        const ChildRun filho = RunChildTest(kFilhoSinal, QStringLiteral("ProgramaVorpane.FilhoDoSinal"), pasta.Path(),
                                            60000, QString::fromLatin1(onde));

        EXPECT_TRUE(filho.finished) << "the signal left the program running";
        EXPECT_TRUE(filho.passed) << filho.output.toStdString();
    }
}

namespace {

// Every file under the folder with its bytes, but the step log, whose lines record the
// failure itself.
QMap<QString, QByteArray> Arquivos(const QString& pasta)
{
    QMap<QString, QByteArray> arquivos;
    // Hidden and system files and subfolders are included, so a file written anywhere below the
    // folder shows up in the comparison.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (it.fileName().compare(QLatin1String("VORPANEECF.LOG"), Qt::CaseInsensitive) == 0)
            continue;
        QFile f(caminho);
        // The key is the path relative to the folder, so maps of two folders can be compared or
        // copied. A file that cannot be opened stays in the map as "?" instead of dropping out.
        arquivos.insert(QDir(pasta).relativeFilePath(caminho), f.open(QIODevice::ReadOnly) ? f.readAll() : "?");
    }
    return arquivos;
}

// Goes through the same listing as the comparison, so the step log is not copied. It returns void
// because ASSERT needs that, and a failure here ends only this function.
void Copia(const QString& de, const TempBaseFolder& para)
{
    const QMap<QString, QByteArray> arquivos = Arquivos(de);
    for (auto it = arquivos.cbegin(); it != arquivos.cend(); ++it) {
        // QFile::copy does not create folders, so the target's parent has to exist first.
        QDir().mkpath(QFileInfo(para.Path(it.key())).path());
        ASSERT_TRUE(QFile::copy(QDir(de).filePath(it.key()), para.Path(it.key()))) << it.key().toStdString();
    }
}

// Replaces every occurrence of the text in the settings file, working on raw bytes so that its
// encoding is kept.
void Substitui(const TempBaseFolder& pasta, const QByteArray& de, const QByteArray& para)
{
    const QString ini = QStringLiteral("VorpaneECF.Ini");
    QByteArray bytes = pasta.ReadBytes(ini);
    // If the demo's settings no longer hold this text, the case would run on an unspoilt folder,
    // so it fails here instead.
    ASSERT_TRUE(bytes.contains(de)) << de.toStdString();
    pasta.WriteBytes(ini, bytes.replace(de, para));
}

} // namespace

// Each way the start-up can find its settings or database unusable: the one message with
// its cause on a line of its own (or an Erro naming it), the program's exit code 1, and
// nothing of the base folder written.
TEST(ProgramaVorpane, InicioRecusadoDizACausaUmaVezESemGravar)
{
    // The demo folder is prepared once and stays untouched; every case spoils a copy of it.
    TempBaseFolder modelo;
    PrepareDemoBaseFolder(modelo);
    // Common start of the connection messages. The \r ends the first line, and [^\r]* cannot cross
    // another one, so the cause that follows must stand on the second line.
    const QString kConectar =
        QStringLiteral("^Não foi possível conectar ao banco de dados no diretório informado!\r[^\r]*");
    const QByteArray kBanco = "VORPANE.FDB";
    using sql::teste::ServidorMudo;
    // Both servers stay up for the whole table, since its lambdas and patterns use their paths and
    // ports.
    const ServidorMudo calado(ServidorMudo::Modo::Calado), filaCheia(ServidorMudo::Modo::FilaCheia);
    ASSERT_TRUE(calado.Pronto() && filaCheia.Pronto());
    // Builds the pattern from the server's port and the default connection time-out, so a change
    // to that default needs no change here. The group at the end allows for the engine's own
    // answer, which may or may not follow.
    auto naoResponde = [](const ServidorMudo& mudo) {
        return QStringLiteral("O servidor do banco de dados \\(127.0.0.1, porta %1\\) não respondeu em %2 segundos; "
                              "verifique se ele está ligado e a rede.(\rResposta do banco de dados: [^\r]+)?$")
            .arg(mudo.Porta())
            .arg(sql::ParametrosConexao().tempoConexao);
    };
    // Each row is one way to spoil the folder, with the message type and pattern it must bring.
    // bancoAberto stays false unless the row sets it.
    const struct {
        const char* nome;
        std::function<void(const TempBaseFolder&)> estraga;
        int tipo;
        QString padrao;
        bool bancoAberto = false; // refused after the database was attached
    } casos[] = {
        {"no settings file", [](const TempBaseFolder& p) { QFile::remove(p.Path(QStringLiteral("VorpaneECF.Ini"))); },
         mtInformacao, kConectar + QStringLiteral("O arquivo de configuração .*VorpaneECF.Ini não existe\\.$")},
        {"empty settings file", [](const TempBaseFolder& p) { p.WriteBytes(QStringLiteral("VorpaneECF.Ini"), {}); },
         mtInformacao, kConectar + QStringLiteral("O arquivo de configuração .*VorpaneECF.Ini está vazio\\.$")},
        {"UTF-16 settings file",
         [](const TempBaseFolder& p) {
             // Latin-1 turns each byte into one character, so no byte of the file is lost on the
             // way to UTF-16.
             const QString texto = QString::fromLatin1(p.ReadBytes(QStringLiteral("VorpaneECF.Ini")));
             // The bytes FF FE are the little-endian byte order mark. Each UTF-16 unit takes two
             // bytes, hence the size times two on the next line.
             QByteArray utf16("\xFF\xFE", 2);
             utf16 += QByteArray(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
             p.WriteBytes(QStringLiteral("VorpaneECF.Ini"), utf16);
         },
         mtInformacao, kConectar + QStringLiteral("O arquivo de configuração .*VorpaneECF.Ini está em UTF-16")},
        {"no [CONEXAO] section",
         [](const TempBaseFolder& p) { Substitui(p, "[CONEXAO]\r\nDATABASE=FIREBIRD\r\nCAMINHO=VORPANE.FDB\r\n", {}); },
         mtInformacao, kConectar + QStringLiteral("\\[CONEXAO\\] CAMINHO\\) não está configurado em .*VorpaneECF.Ini")},
        {"no database file", [&](const TempBaseFolder& p) { QFile::remove(p.Path(QString::fromLatin1(kBanco))); },
         mtInformacao, kConectar + QStringLiteral("O arquivo do banco de dados .*VORPANE.FDB não existe\\.$")},
        {"truncated database",
         [&](const TempBaseFolder& p) { QFile(p.Path(QString::fromLatin1(kBanco))).resize(1000); }, mtInformacao,
         kConectar + QStringLiteral("VORPANE.FDB (não é um banco de dados válido|não pôde ser lido)")},
        {"corrupt database",
         [&](const TempBaseFolder& p) {
             // ReadWrite does not truncate the file: its first 8192 bytes are overwritten and its
             // length does not shrink.
             QFile f(p.Path(QString::fromLatin1(kBanco)));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(8192, 'x'));
         },
         mtInformacao, kConectar + QStringLiteral("VORPANE.FDB não é um banco de dados válido")},
        {"damaged pages",
         [&](const TempBaseFolder& p) {
             QFile f(p.Path(QString::fromLatin1(kBanco)));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             const qint64 tamanho = f.size();
             // Every page past the first few: the header still says a database.
             for (qint64 pos = 64 * 1024; pos < tamanho; pos += 64 * 1024) {
                 // The positions are 65536, 131072 and so on. Only 4096 bytes are overwritten at
                 // each, and the start of the file stays as it was.
                 f.seek(pos);
                 f.write(QByteArray(4096, 'x'));
             }
         },
         mtInformacao,
         kConectar
             + QStringLiteral("O arquivo do banco de dados .*VORPANE.FDB está danificado e precisa ser "
                              "reparado.\r(?s).*page")},
        // Damage that leaves a data page's type and sets the flag of an encrypted page: the
        // engine then says only that a crypt plugin is missing.
        {"damaged pages read as encrypted",
         [&](const TempBaseFolder& p) {
             QFile f(p.Path(QString::fromLatin1(kBanco)));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray bytes = f.readAll();
             // The page size is read from bytes 16 and 17, low byte first: 0x00 and 0x20 give 0 +
             // 32 * 256 = 8192. The quint8 casts keep a byte above 127 from turning negative.
             const int tamanhoPagina = quint8(bytes[16]) | quint8(bytes[17]) << 8;
             ASSERT_GT(tamanhoPagina, 0);
             constexpr char kPaginaDados = 5;
             constexpr char kCriptografada = char(0x80);
             // Starts at the second page, so the header stays whole. The first byte of a page is
             // its type and the second its flags; the OR adds one flag and keeps the others.
             for (qsizetype pos = tamanhoPagina; pos + 1 < bytes.size(); pos += tamanhoPagina)
                 if (bytes[pos] == kPaginaDados)
                     bytes[pos + 1] = char(bytes[pos + 1] | kCriptografada);
             // readAll() left the position at the end, so without this the changed bytes would be
             // appended after the old ones.
             f.seek(0);
             f.write(bytes);
         },
         mtInformacao,
         kConectar
             + QStringLiteral("O arquivo do banco de dados .*VORPANE.FDB está danificado e precisa ser reparado.\r"
                              "Missing crypt plugin, but page appears encrypted$")},
        {"server refuses",
         [](const TempBaseFolder& p) { Substitui(p, "CAMINHO=VORPANE.FDB", "CAMINHO=127.0.0.1/1:/tmp/nao-ha.fdb"); },
         mtInformacao,
         kConectar
             + QStringLiteral(
                 "O servidor do banco de dados \\(127.0.0.1, porta 1\\) recusou a conexão ou não respondeu")},
        {"unknown server host",
         [](const TempBaseFolder& p) { Substitui(p, "CAMINHO=VORPANE.FDB", "CAMINHO=nao-ha.invalid:/tmp/nao-ha.fdb"); },
         mtInformacao,
         kConectar + QStringLiteral("O nome do servidor do banco de dados \"nao-ha.invalid\" não foi encontrado")},
        // A hung server process, whose port still takes the connection; a host or firewall
        // that drops it. Both end at the connection time-out.
        {"server never answers",
         [&](const TempBaseFolder& p) { Substitui(p, "CAMINHO=VORPANE.FDB", "CAMINHO=" + calado.Caminho().toUtf8()); },
         mtInformacao, kConectar + naoResponde(calado)},
        {"server's host drops the connection",
         [&](const TempBaseFolder& p) {
             Substitui(p, "CAMINHO=VORPANE.FDB", "CAMINHO=" + filaCheia.Caminho().toUtf8());
         },
         mtInformacao, kConectar + naoResponde(filaCheia)},
        {"company code too long",
         [](const TempBaseFolder& p) {
             // The new code has 26 letters, the number the expected message names.
             Substitui(p, "\r\nCODEMPRESA=01\r\n", "\r\nCODEMPRESA=ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n");
         },
         mtErro, QStringLiteral("^O código da empresa \\(\\[LOCALCONFIG\\] CODEMPRESA\\) .*26 caracteres")},
        {"PDV not a number", [](const TempBaseFolder& p) { Substitui(p, "\r\nPDV=01\r\n", "\r\nPDV=AB\r\n"); }, mtErro,
         QStringLiteral("^O número do PDV \\(\\[LOCALCONFIG\\] PDV\\) \"AB\" não é um número")},
        {"printer library missing",
         [](const TempBaseFolder& p) {
             // \xC7 and \xC3 are the Latin-1 bytes of Ç and Ã, as the settings file stores them.
             // The row then asks for a real printer model, whose library is removed next.
             Substitui(p, "\r\nMARCA=DEMONSTRA\xC7\xC3O\r\nMODELO=DEMONSTRA\xC7\xC3O\r\n",
                       "\r\nMARCA=BEMATECH\r\nMODELO=MP20-FI II\r\n");
             QFile::remove(p.Path(QStringLiteral("libBEMAFI32.so")));
         },
         mtErro,
         QStringLiteral("^Não foi possível carregar a biblioteca BEMAFI32.DLL da impressora fiscal.\rO arquivo "
                        "libBEMAFI32.so não foi encontrado na pasta do programa \\(.*\\) nem nas bibliotecas do "
                        "sistema.\r.*\rO programa será encerrado.$"),
         true},
        {"PDV empty", [](const TempBaseFolder& p) { Substitui(p, "\r\nPDV=01\r\n", "\r\nPDV=\r\n"); }, mtErro,
         QStringLiteral("^O número do PDV \\(\\[LOCALCONFIG\\] PDV\\) \"\" não é um número")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TempBaseFolder pasta;
        Copia(modelo.Path(), pasta);
        c.estraga(pasta);
        // An ASSERT that fails in Copia or in a row's lambda leaves only that function, so the
        // test has to stop itself before running the program on a folder in an unknown state.
        if (HasFatalFailure())
            return;
        // Taken after the damage, so the comparison shows only what the program itself changed.
        const QMap<QString, QByteArray> antes = Arquivos(pasta.Path());
        {
            MessageScript script;
            script.ExpectMatching(c.padrao, c.tipo);
            EXPECT_EQ(ExecutaPrograma(), 1);
        }
        // The whole maps are compared, so a file added, removed or altered by the start-up counts
        // alike.
        QMap<QString, QByteArray> depois = Arquivos(pasta.Path());
        if (c.bancoAberto) // an attach updates the database's header page
            depois[QString::fromLatin1(kBanco)] = antes.value(QString::fromLatin1(kBanco));
        EXPECT_TRUE(depois == antes) << "the start-up wrote to the base folder";
        // The refused start leaves the request to end set in this process, and the next case must
        // begin without it.
        EsqueceTermino();
        ExpectNoTopLevelWindow();
    }
}

// A full disk under the embedded engine's lock files ended the start with a bus error at the
// attach. A sparse file in the lock folder spans more than the disk has free, as the
// engine's files on a full disk do.
TEST(ProgramaVorpane, DiscoCheioNaPastaDeBloqueioEDitoAntesDeConectar)
{
    TempBaseFolder pasta;
    PrepareDemoBaseFolder(pasta);
    QTemporaryDir bloqueio;
    // The file has a length but almost no blocks of its own, so it claims space on the disk
    // without using it.
    QFile esparso(QDir(bloqueio.path()).filePath(QStringLiteral("fb_lock_teste")));
    ASSERT_TRUE(esparso.open(QIODevice::WriteOnly));
    // 8LL << 40 is 8 * 2^40 bytes; the LL keeps the shift in 64 bits. A file system that refuses
    // this length skips the test.
    if (!esparso.resize(8LL << 40))
        GTEST_SKIP() << "this file system takes no sparse file of 8 TB";
    esparso.close();
    const QByteArray antes = qgetenv("FIREBIRD_LOCK");
    // The variable belongs to the whole process, so the guard puts the old value back however the
    // test is left.
    const auto restaura = qScopeGuard([&] { qputenv("FIREBIRD_LOCK", antes); });
    qputenv("FIREBIRD_LOCK", QFile::encodeName(bloqueio.path()));
    {
        MessageScript script;
        // The temporary folder's path is escaped because it goes into a regular expression, where
        // a dot or a plus sign would be read as an operator.
        script.ExpectMatching(QStringLiteral("^Não foi possível conectar ao banco de dados no diretório informado!\r"
                                             "O disco da pasta de bloqueio do banco de dados \\(")
                                  + QRegularExpression::escape(bloqueio.path()) + QStringLiteral("\\) está cheio"),
                              mtInformacao);
        EXPECT_EQ(ExecutaPrograma(), 1);
    }
    EsqueceTermino();
    ExpectNoTopLevelWindow();
}
