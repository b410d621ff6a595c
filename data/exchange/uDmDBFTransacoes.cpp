// The interface's transaction on table files: a unit of levels over the journal of the base
// folder. Only the step that started the unit ends it; an inner undo takes the unit back at
// once and dooms it, so its later writes and the owner's commit raise.
#include "data/exchange/uDmDBF.h"

#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "data/dbf/ErroTabela.h"
#include "data/exchange/DesfazJornal.h"
#include "data/exchange/NaCamada.h"
#include "data/exchange/TabelaAberta.h"
#include "platform/BaseFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <utility>

namespace {

const QString kCondenada = QStringLiteral("A transação foi desfeita por uma etapa interna; nada dela foi gravado.");
const QString kPreparada = QStringLiteral("A transação já foi preparada para confirmar; nada mais se grava nela.");
const QString kFalhaDesfazer = QStringLiteral("Não foi possível desfazer a última transação nas tabelas:\r");

// Journals put aside are numbered, never named after their description: the description
// holds a coupon and a till's codes, which do not belong in a path.
const QString kPrefixoPreparado = QStringLiteral("JornalTabelas.preparado.");

std::optional<QString> Descricao(const QList<dbf::EntradaJornal>& entradas)
{
    for (const dbf::EntradaJornal& e : entradas) {
        if (e.tipo == dbf::EntradaJornal::Preparada)
            return e.descricao;
    }
    return std::nullopt;
}

bool UndoIniciado(const QList<dbf::EntradaJornal>& entradas)
{
    for (const dbf::EntradaJornal& e : entradas) {
        if (e.tipo == dbf::EntradaJornal::Desfazendo || e.tipo == dbf::EntradaJornal::Desfeito)
            return true;
    }
    return false;
}

} // namespace

QString TDmDBF::CaminhoJornal() const
{
    return plataforma::CaminhoBase(TJornalTabelas::kArquivo);
}

QStringList TDmDBF::Preparados() const
{
    const QFileInfo jornal(CaminhoJornal());
    QDir pasta = jornal.dir();
    QStringList caminhos;
    const QRegularExpression nome(QRegularExpression::anchoredPattern(QRegularExpression::escape(kPrefixoPreparado)
                                                                      + QStringLiteral("\\d+\\.dat")));
    for (const QString& arquivo : pasta.entryList(QDir::Files, QDir::Name)) {
        if (nome.match(arquivo).hasMatch())
            caminhos.append(pasta.filePath(arquivo));
    }
    return caminhos;
}

// Once every table is open: a transaction the till did not end is taken back, unless it was
// prepared for the printer, whose document then decides it at the start (see
// ResolveTransacoesPreparadas); it waits aside meanwhile so the till can sell.
bool TDmDBF::AbreJornal()
{
    try {
        jornal_.Abre(CaminhoJornal());
        const QList<dbf::EntradaJornal> entradas = jornal_.Arquivo().Entradas();
        if (Descricao(entradas) && !UndoIniciado(entradas))
            SeparaPreparado();
        else if (!jornal_.Arquivo().Vazio())
            DesfazDeixado();
    } catch (const std::exception& e) {
        MostraMensagem(kFalhaDesfazer + TextoExcecao(e), mtErro, mbOk);
        TerminaAplicacao();
        return false;
    }
    return true;
}

void TDmDBF::SeparaPreparado()
{
    int n = 1;
    for (const QString& caminho : Preparados()) {
        const QString nome = QFileInfo(caminho).fileName();
        n = std::max(n, nome.mid(kPrefixoPreparado.size()).section(u'.', 0, 0).toInt() + 1);
    }
    const QString destino =
        QFileInfo(CaminhoJornal()).dir().filePath(kPrefixoPreparado + QString::number(n) + QStringLiteral(".dat"));
    NaCamada([&] { jornal_.Separa(destino); });
    EscreveLog(QStringLiteral("Transação preparada nas tabelas aguarda a impressora: %1").arg(destino));
}

void TDmDBF::DesfazDeixado()
{
    const int n = DesfazJornal(*this, jornal_.Arquivo());
    EscreveLog(QStringLiteral("Transação interrompida desfeita nas tabelas: %1 gravações").arg(n));
}

void TDmDBF::IniciaTransacao(int)
{
    if (nivel_ > 0) {
        ++nivel_;
        return;
    }
    if (!jornal_.Aberto())
        throw ErroBancoDados(QStringLiteral("O jornal das tabelas não está aberto: ") + CaminhoJornal());
    if (pendente_) {
        DesfazDeixado();
        pendente_ = false;
    }
    NaCamada([&] { jornal_.Liga(); });
    nivel_ = 1;
    condenada_ = false;
}

void TDmDBF::SincronizaEscritas()
{
    NaCamada([&] {
        for (const QString& nome : jornal_.TabelasEscritas())
            TabelaObrigatoria(nome).Sincroniza();
    });
}

void TDmDBF::ConfirmaTransacao(int)
{
    if (nivel_ == 0)
        return;
    if (nivel_ > 1) {
        --nivel_;
        return;
    }
    if (condenada_) {
        nivel_ = 0;
        avisos_.clear();
        jornal_.Desliga();
        throw ErroBancoDados(kCondenada);
    }
    // A failure here leaves the unit running, for its owner to take back.
    SincronizaEscritas();
    NaCamada([&] { jornal_.Esvazia(); });
    jornal_.Desliga();
    nivel_ = 0;
    for (const QString& aviso : std::exchange(avisos_, {}))
        MostraMensagem(aviso, mtInformacao, mbOk);
}

void TDmDBF::AvisaAoConfirmar(const QString& texto)
{
    if (nivel_ > 0)
        avisos_ << texto;
    else
        MostraMensagem(texto, mtInformacao, mbOk);
}

void TDmDBF::DesfazUnidade()
{
    const TJornalTabelas::Suspensao suspensao(jornal_);
    try {
        DesfazJornal(*this, jornal_.Arquivo());
        NaCamada([&] { jornal_.Esvazia(); });
    } catch (...) {
        pendente_ = true;
        throw;
    }
}

void TDmDBF::DesfazTransacao(int)
{
    if (nivel_ == 0)
        return;
    if (nivel_ > 1) {
        --nivel_;
        if (condenada_)
            return;
        condenada_ = true;
        jornal_.Recusa(kCondenada);
        DesfazUnidade();
        return;
    }
    nivel_ = 0;
    avisos_.clear();
    const bool jaDesfeita = condenada_;
    jornal_.Desliga();
    if (!jaDesfeita)
        DesfazUnidade();
}

void TDmDBF::PreparaTransacao(int, const QString& descricao)
{
    if (nivel_ != 1)
        throw ErroBancoDados(
            QStringLiteral("Só a dona da transação, no seu primeiro nível, a prepara para confirmar."));
    if (condenada_)
        throw ErroBancoDados(kCondenada);
    // The writes first: once prepared, the printer may make them final at any moment.
    SincronizaEscritas();
    NaCamada([&] { jornal_.Prepara(descricao); });
    jornal_.Recusa(kPreparada);
}

int TDmDBF::ResolveTransacoesPreparadas(const QString& descricao, bool confirma)
{
    int resolvidas = 0;
    for (const QString& caminho : Preparados()) {
        NaCamada([&] {
            dbf::ArquivoJornal jornal(caminho);
            const QList<dbf::EntradaJornal> entradas = jornal.Entradas();
            if (Descricao(entradas) != descricao)
                return;
            if (confirma) {
                QSet<QString> escritas;
                for (const dbf::EntradaJornal& e : entradas)
                    escritas.insert(e.tabela);
                for (const QString& nome : escritas) {
                    if (TTabelaAberta* t = Tabela(nome))
                        t->Sincroniza();
                }
            } else {
                const TJornalTabelas::Suspensao suspensao(jornal_);
                DesfazJornal(*this, jornal);
            }
            if (!QFile::remove(caminho))
                throw dbf::ErroTabela(QStringLiteral("Não consegui apagar o jornal %1").arg(caminho));
            dbf::SincronizaPasta(QFileInfo(caminho).absolutePath());
            ++resolvidas;
        });
    }
    return resolvidas;
}
