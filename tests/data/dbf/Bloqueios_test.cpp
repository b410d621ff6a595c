/*
 * Checks that record, header and whole-file locks are seen by another program and that its locks
 * are respected here. POSIX record locks belong to a process and do not conflict within it, so a
 * forked child plays the other program. The parent sends it a command and a byte position through
 * one pipe and waits for a one-character answer on the other. The table under test uses a short
 * wait, so a refused lock ends in ErroBloqueio quickly.
 */
#include "data/dbf/Bloqueios.h"

#include "data/dbf/ErroTabela.h"
#include "data/dbf/TabelaDbf.h"

#include "ArquivosDbf.h"

#include <QtCore/QTemporaryDir>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using dbfteste::Coluna;

// Another program on the same file: a child process that holds a classic POSIX lock (as
// the back office's runtime or the SMB server would) and answers questions through pipes.
class OutroProcesso {
public:
    explicit OutroProcesso(const QString& caminho)
    {
        if (pipe(pedido_) != 0 || pipe(resposta_) != 0)
            throw std::runtime_error("pipe");
        const QByteArray nome = QFile::encodeName(caminho);
        pid_ = fork();
        // Serve never returns, so the child cannot fall through into the test's own code.
        if (pid_ == 0)
            Serve(nome.constData());
        close(pedido_[0]);
        close(resposta_[1]);
    }
    ~OutroProcesso()
    {
        // Has to come before waitpid: the child leaves its loop when the request pipe reaches its
        // end, and waiting first would block for good.
        close(pedido_[1]); // end of requests: the child exits
        close(resposta_[0]);
        int estado = 0;
        waitpid(pid_, &estado, 0);
    }

    // 'L': lock byte `posicao` (answers 1 when held); 'G': F_GETLK there (answers 1 when a lock
    // of another process covers it).
    char Pede(char comando, off_t posicao)
    {
        // One command byte followed by the raw off_t, always the same size, so the child can read
        // whole requests without a separator. memcpy is used because the position is not aligned
        // inside the buffer.
        char msg[1 + sizeof(off_t)];
        msg[0] = comando;
        memcpy(msg + 1, &posicao, sizeof posicao);
        if (write(pedido_[1], msg, sizeof msg) != ssize_t(sizeof msg))
            return '?';
        // A '?' means that the pipe failed, which keeps it apart from the answers '0' and '1'.
        char r = '?';
        return read(resposta_[0], &r, 1) == 1 ? r : '?';
    }

private:
    [[noreturn]] void Serve(const char* caminho)
    {
        // The child must close its copy of the writing end, or its own read would never see the
        // end of the requests.
        close(pedido_[1]);
        close(resposta_[0]);
        // Opened in the child and kept open until it exits. There is no unlock command, so a lock
        // taken with 'L' lasts as long as the process.
        const int fd = open(caminho, O_RDWR);
        char msg[1 + sizeof(off_t)];
        while (read(pedido_[0], msg, sizeof msg) == ssize_t(sizeof msg)) {
            off_t posicao;
            memcpy(&posicao, msg + 1, sizeof posicao);
            struct flock f {};
            f.l_type = F_WRLCK;
            f.l_whence = SEEK_SET;
            f.l_start = posicao;
            f.l_len = 1;
            char r = '0';
            // F_SETLK does not wait: a lock held elsewhere gives '0' at once. F_GETLK changes
            // l_type to F_UNLCK when nothing is in the way, so F_WRLCK left there means that
            // another process holds the byte.
            if (msg[0] == 'L')
                r = fcntl(fd, F_SETLK, &f) == 0 ? '1' : '0';
            else if (fcntl(fd, F_GETLK, &f) == 0 && f.l_type == F_WRLCK)
                r = '1';
            if (write(resposta_[1], &r, 1) != 1)
                break;
        }
        // Leaves without running the exit handlers or flushing the buffers copied from the parent,
        // which would repeat the test's output.
        _exit(0);
    }

    int pedido_[2];
    int resposta_[2];
    pid_t pid_ = -1;
};

class BloqueiosTeste : public testing::Test {
protected:
    void SetUp() override
    {
        dbfteste::CriaTabela(caminho, {{"COD", 'C', 4}, {"QTD", 'N', 5}});
        tabela = std::make_unique<dbf::TabelaDbf>(caminho, QStringLiteral("Produto"),
                                                  dbf::OpcoesTabela{.espera = {std::chrono::milliseconds(300), {}}});
        // Six records are added, so the next append must return 7.
        for (int i = 1; i <= 6; ++i)
            tabela->Inclui({{"COD", QString::number(i)}, {"QTD", i}});
    }

    QTemporaryDir pasta;
    QString caminho = pasta.filePath(QStringLiteral("PRODUTO.DBF"));
    std::unique_ptr<dbf::TabelaDbf> tabela;
};

TEST_F(BloqueiosTeste, RegistroPresoPorOutroProgramaNaoEAlterado)
{
    OutroProcesso outro(caminho);
    // Record 5 is locked at byte 1000000000 + 5, far beyond the data of this small table.
    ASSERT_EQ(outro.Pede('L', 1000000005), '1');
    const QByteArray antes = dbfteste::Le(caminho);
    int tentativas = 0;
    // Opened again to add a callback that counts the tries made during the 300 ms wait.
    tabela = std::make_unique<dbf::TabelaDbf>(
        caminho, QStringLiteral("Produto"),
        dbf::OpcoesTabela{.espera = {std::chrono::milliseconds(300), [&tentativas] { ++tentativas; }}});
    try {
        tabela->Altera(5, {{"QTD", 50}});
        ADD_FAILURE() << "edited a record another program holds";
    } catch (const dbf::ErroBloqueio& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Registro 5 da tabela Produto bloqueado por outro usuário."));
    }
    EXPECT_GT(tentativas, 0) << "the wait lets the caller run between tries";
    EXPECT_EQ(dbfteste::Le(caminho), antes);
    // Another record and the append are free.
    tabela->Altera(4, {{"QTD", 40}});
    EXPECT_EQ(tabela->Inclui({{"COD", QStringLiteral("7")}}), 7u);
}

TEST_F(BloqueiosTeste, OutroProgramaVeNossosBloqueiosNasPosicoesDoClipper)
{
    OutroProcesso outro(caminho);
    // inicio is where this side locks and visto is the byte the child asks about. The whole-file
    // lock is taken with length 0, which reaches to the end however far that is, so it covers
    // 1000000123 too.
    const struct {
        const char* nome;
        off_t inicio;
        off_t visto;
    } casos[] = {
        {"registro 7", dbf::deslocamentos::Registro(7), 1000000007},
        {"cabecalho", dbf::deslocamentos::Cabecalho, 1000000000},
        {"arquivo inteiro", dbf::deslocamentos::InicioArquivo, 1000000123},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(outro.Pede('G', c.visto), '0') << c.nome;
        dbf::Bloqueia(tabela->fd(), c.inicio, c.inicio == dbf::deslocamentos::InicioArquivo ? 0 : 1, {}, {}, caminho);
        EXPECT_EQ(outro.Pede('G', c.visto), '1') << c.nome;
        EXPECT_EQ(outro.Pede('L', c.visto), '0') << c.nome;
        dbf::Desbloqueia(tabela->fd(), c.inicio, c.inicio == dbf::deslocamentos::InicioArquivo ? 0 : 1);
        EXPECT_EQ(outro.Pede('G', c.visto), '0') << c.nome << " is released";
    }
}

// Classic locks would let both openings through, as they share one process. The exclusion has to
// come from something tied to each opening.
TEST_F(BloqueiosTeste, DuasAberturasNoMesmoProcessoSeExcluem)
{
    dbf::TabelaDbf outra(caminho, QStringLiteral("Produto"),
                         dbf::OpcoesTabela{.espera = {std::chrono::milliseconds(200), {}}});
    dbf::Bloqueia(tabela->fd(), dbf::deslocamentos::Registro(2), 1, {}, {}, caminho);
    EXPECT_THROW(outra.Altera(2, {{"QTD", 9}}), dbf::ErroBloqueio);
    dbf::Desbloqueia(tabela->fd(), dbf::deslocamentos::Registro(2), 1);
    outra.Altera(2, {{"QTD", 9}});
    // Read through the first opening, so the value written by the second has to come from the
    // shared file.
    EXPECT_EQ(tabela->Valor(tabela->Le(2), QStringLiteral("QTD")).toInt(), 9);
}

} // namespace
