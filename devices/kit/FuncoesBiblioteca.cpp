/*
 * Opens a maker's library at run time, binds the functions registered in the table and words the
 * failures for the operator. Aliases and prefixes must be set before Carrega, because they are
 * consulted only while it binds, and AbrePorta comes after it, since it keeps the bound address of
 * the closing function. That address is valid only while the library is loaded, so both Carrega
 * and the destructor close the port before the library goes.
 */
#include "devices/kit/FuncoesBiblioteca.h"

#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/classZuvImp.h"
#include "platform/BaseFolder.h"
#include "platform/LibraryLoader.h"

#include <QtCore/QFileInfo>

#include <QtCore/QRegularExpression>

#include <utility>

QString TextoFalhaCarregaBiblioteca(const QString& nomeBiblioteca)
{
    return QStringLiteral("Não foi possível carregar a biblioteca ") + nomeBiblioteca
           + QStringLiteral("!\rO ECF pode não funcionar corretamente.");
}

// The loader's own text (the system's, in English) follows on a line of its own.
QString CausaFalhaBiblioteca(const QString& nomeBiblioteca, const plataforma::ErroBiblioteca& erro)
{
    const QString arquivo = plataforma::Biblioteca::NomeLocal(nomeBiblioteca);
    const QString naPasta = plataforma::CaminhoBase(arquivo);
    // The file's presence in the program's folder picks the cause: there but not loadable, or not
    // found at all.
    const QString causa =
        QFileInfo::exists(naPasta)
            ? QStringLiteral("O arquivo %1 não pôde ser carregado.").arg(naPasta)
            : QStringLiteral(
                  "O arquivo %1 não foi encontrado na pasta do programa (%2) nem nas bibliotecas do sistema.")
                  .arg(arquivo, QFileInfo(naPasta).absolutePath());
    return causa + u'\r' + QString::fromStdString(erro.what());
}

QString TextoFalhaAbrePorta()
{
    return QStringLiteral("Não foi possível abrir a porta de comunicação");
}

int NumeroPortaCom(const QString& porta)
{
    // "COM3" gives 3 and " com12 " gives 12. "COM1000" fails the pattern, while "COM0" matches it
    // and is refused by the test for 0.
    static const QRegularExpression com(QStringLiteral("^COM(\\d{1,3})$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(porta.trimmed());
    if (!m.hasMatch() || m.captured(1).toInt() == 0)
        throw ErroCarregaDll(QStringLiteral("Porta da impressora inválida em [IMPRESSORA] PORTA: \"") + porta
                             + QStringLiteral("\".\rInforme a porta no formato COM1, COM2..."));
    return m.captured(1).toInt();
}

TTabelaBiblioteca::Aviso AvisoPorExibeMensagem(TZuvImp& driver)
{
    // The driver is captured by reference, so it must outlive every use of the notice.
    return [&driver](const QString& texto) { driver.ExibeMensagem(texto, mtErro, mrOk, mbOk); };
}

TTabelaBiblioteca::TTabelaBiblioteca(const QString& nomeBiblioteca) : nome_(nomeBiblioteca) {}

TTabelaBiblioteca::~TTabelaBiblioteca()
{
    // The body runs before the members are destroyed, so biblioteca_ still holds the code being
    // called.
    FechaPorta();
}

void TTabelaBiblioteca::AbrePorta(const std::function<bool()>& abre, const TFuncaoBiblioteca<int()>& fecha,
                                  const QString& textoFalha)
{
    // Throwing here records no closing function for the port that failed to open.
    if (!abre())
        throw ErroCarregaDll(textoFalha);
    // The address, not the member: the members are gone by the time the table's destructor runs.
    fechaPorta_ = reinterpret_cast<int (*)()>(static_cast<const TFuncaoBibliotecaBase&>(fecha).endereco_);
}

void TTabelaBiblioteca::FechaPorta()
{
    // The pointer is cleared before the call, so a second FechaPorta, such as the destructor's
    // after an explicit one, does nothing. It is also null when the library lacks the closing
    // function.
    if (auto fecha = std::exchange(fechaPorta_, nullptr))
        (void)fecha();
}

void TTabelaBiblioteca::DefineApelido(const QString& nome, const QByteArray& exportado)
{
    apelidos_.insert(nome, exportado);
}

void TTabelaBiblioteca::DefinePrefixo(const QByteArray& de, const QByteArray& para)
{
    // Only functions already registered are seen, so the derived table's members must be
    // constructed first. With de "A_" and para "B_", "A_Abre" is looked up as "B_Abre", replacing
    // an earlier alias of that name.
    for (const TFuncaoBibliotecaBase* f : funcoes_) {
        const QByteArray nome(f->nome_);
        if (nome.startsWith(de))
            DefineApelido(QString::fromLatin1(nome), para + nome.mid(de.size()));
    }
}

void TTabelaBiblioteca::Carrega(const QString& textoFalha)
{
    // A port opened through a library about to be replaced is closed while its code is there.
    FechaPorta();
    std::unique_ptr<plataforma::Biblioteca> biblioteca;
    try {
        // Opened into a local: if this fails, the library loaded before and its bound addresses
        // stay in place, though its port is already closed.
        biblioteca = std::make_unique<plataforma::Biblioteca>(nome_);
    } catch (const plataforma::ErroBiblioteca& e) {
        EscreveLog(QString::fromStdString(e.what()));
        throw ErroCarregaDll(textoFalha.isEmpty() ? TextoFalhaCarregaBiblioteca(nome_) : textoFalha, nome_,
                             CausaFalhaBiblioteca(nome_, e));
    }
    // The exported names must outlive the binding call; the apelidos keep theirs.
    std::vector<QByteArray> exportados;
    exportados.reserve(funcoes_.size());
    std::vector<plataforma::Biblioteca::Simbolo> simbolos;
    for (TFuncaoBibliotecaBase* f : funcoes_) {
        // Cleared so that a function the new library lacks does not keep an address inside the old
        // one.
        f->endereco_ = nullptr;
        exportados.push_back(apelidos_.value(QString::fromLatin1(f->nome_), QByteArray(f->nome_)));
        simbolos.emplace_back(exportados.back().constData(), f->endereco_);
    }
    const QStringList faltam = biblioteca->VinculaDisponiveis(simbolos);
    ausentes_.clear();
    // Ausentes keeps the table's own names, not the aliases they were looked up by.
    for (size_t i = 0; i < funcoes_.size(); ++i)
        if (!funcoes_[i]->endereco_)
            ausentes_.append(QString::fromLatin1(funcoes_[i]->nome_));
    for (const QString& nome : faltam)
        EscreveLog(QStringLiteral("Função ") + nome + QStringLiteral(" não encontrada na biblioteca ") + nome_ + u'.');
    // The previous library is released only here, when no function of the table points into it any
    // more.
    biblioteca_ = std::move(biblioteca);
}

void TTabelaBiblioteca::AvisaAusente(const char* nome) const
{
    const QString texto = QStringLiteral("Função ") + QString::fromLatin1(nome)
                          + QStringLiteral(" não encontrada na biblioteca ") + nome_ + u'.';
    if (aviso_)
        aviso_(texto);
    else
        MostraMensagem(texto, mtErro, mbOk);
}
