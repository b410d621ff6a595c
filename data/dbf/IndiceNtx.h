#pragma once
// A Clipper NTX index shared with the back office: 1024-byte pages, keys in every node,
// the header holding the key expression, sizes, flags and a version counter that every
// change moves on. The tree changes only under the index lock, and every walk re-reads its
// pages, so no page read before a change by another program is trusted after it.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <optional>

#include "data/dbf/Arquivo.h"
#include "data/dbf/Bloqueios.h"
#include "data/dbf/Diario.h"
#include "data/dbf/ExpressaoChave.h"

namespace dbf {

struct EntradaNtx {
    QByteArray chave;
    quint32 registro = 0;
    bool operator==(const EntradaNtx&) const = default;
};

class IndiceNtx : public IndiceMantido {
public:
    static constexpr int TamanhoPagina = 1024;

    // Raises ErroTabela naming the file on a header out of bounds or an expression outside
    // the subset.
    IndiceNtx(const QString& caminho, const EstruturaDbf& estrutura, EsperaBloqueio espera = {});

    const QString& caminho() const { return arquivo_.caminho(); }
    const ExpressaoChave& expressao() const { return expressao_; }
    int tamanhoChave() const { return tamanhoChave_; }
    bool unico() const { return unico_; }
    bool descendente() const { return descendente_; }
    const QString& condicao() const { return condicao_; }
    quint16 Versao() const;

    QByteArray Chave(const QByteArray& registro) const override;
    void Insere(const QByteArray& chave, quint32 registro) override;
    void Remove(const QByteArray& chave, quint32 registro) override;
    void Garante(const QByteArray& chave, quint32 registro) override;

    void Sincroniza() { arquivo_.Sincroniza(); }

    std::optional<EntradaNtx> Primeira() const;
    std::optional<EntradaNtx> Ultima() const;
    // The entry after (before) `atual`, found again by its key and record.
    std::optional<EntradaNtx> Proxima(const EntradaNtx& atual) const;
    std::optional<EntradaNtx> Anterior(const EntradaNtx& atual) const;
    // The first entry whose key starts with `chave` (exact when `chave` is the whole key);
    // with `suave`, the first entry after it when none does.
    std::optional<EntradaNtx> Busca(const QByteArray& chave, bool suave = false) const;

private:
    struct Pagina;
    struct Passo {
        qint64 pagina;
        int item;
    };
    using Caminho = QList<Passo>;

    Pagina LePagina(qint64 posicao) const;
    void GravaPagina(const Pagina& pagina);
    qint64 Raiz() const;
    int Compara(const QByteArray& a, const QByteArray& b) const;
    // Downward from item `item` of the top page to the leftmost or rightmost leaf.
    void DesceEsquerda(Caminho& caminho) const;
    void DesceDireita(Caminho& caminho) const;
    std::optional<EntradaNtx> Assenta(Caminho& caminho) const;
    std::optional<EntradaNtx> AssentaAtras(Caminho& caminho) const;
    // The path to the first entry not before `chave` (`depois`: the first after it).
    Caminho Limite(const QByteArray& chave, bool depois) const;
    std::optional<Caminho> Localiza(const EntradaNtx& entrada) const;
    void Empilha(Caminho& caminho, qint64 pagina, int item) const;
    void Avanca(Caminho& caminho) const;
    std::optional<EntradaNtx> EntradaEm(const Caminho& caminho) const;
    void InsereNoCaminho(Caminho caminho, EntradaNtx entrada, qint64 filho);
    qint64 NovaPagina();
    // `p`, changed in memory and not yet written, is the last page of `caminho`.
    void Equilibra(Caminho caminho, Pagina p);
    void LiberaPagina(qint64 posicao);
    qint64 LivrePrimeira() const;
    void AtualizaCabecalho(qint64 raiz);
    [[noreturn]] void Falha(const QString& motivo) const;
    // The index lock, held while the tree is read or changed.
    TravaBloqueio Trava() const;

    mutable Arquivo arquivo_;
    EsperaBloqueio espera_;
    ExpressaoChave expressao_;
    int tamanhoChave_ = 0;
    int tamanhoItem_ = 0;
    int maximo_ = 0;
    bool unico_ = false;
    bool descendente_ = false;
    QString condicao_;
};

} // namespace dbf
