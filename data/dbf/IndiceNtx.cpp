#include "data/dbf/IndiceNtx.h"

#include "data/dbf/Bytes.h"
#include "data/dbf/ErroTabela.h"

#include <QtCore/QtEndian>
#include <cstring>

namespace dbf {
namespace {

// Header layout.
constexpr int PosVersao = 2;
constexpr int PosRaiz = 4;
constexpr int PosLivre = 8; // the first page of the free list, 0 when none
constexpr int PosTamanhoItem = 12;
constexpr int PosTamanhoChave = 14;
constexpr int PosMaximo = 18;
constexpr int PosExpressao = 22;
constexpr int PosUnico = 278;
constexpr int PosDescendente = 280;
constexpr int PosCondicao = 282;
constexpr int TamanhoExpressao = 256;
// A tree deeper than this over 2^32 records means a page points back into its own path.
constexpr int ProfundidadeMaxima = 40;

QString TextoZ(const QByteArray& b, int pos)
{
    const QByteArray campo = b.mid(pos, TamanhoExpressao);
    return QString::fromLatin1(campo.left(int(qstrnlen(campo.constData(), campo.size())))).trimmed();
}

QString LeExpressao(const Arquivo& arquivo)
{
    const QByteArray cabecalho = arquivo.LeAte(0, IndiceNtx::TamanhoPagina);
    if (cabecalho.size() < IndiceNtx::TamanhoPagina)
        throw ErroTabela(QStringLiteral("Índice %1 danificado: cabeçalho incompleto").arg(arquivo.caminho()));
    return TextoZ(cabecalho, PosExpressao);
}

} // namespace

struct IndiceNtx::Pagina {
    qint64 posicao = 0;
    QList<quint32> filhos;      // count + 1
    QList<EntradaNtx> entradas; // count
    int total() const { return int(entradas.size()); }
};

IndiceNtx::IndiceNtx(const QString& caminho, const EstruturaDbf& estrutura, EsperaBloqueio espera)
    : arquivo_(caminho), espera_(std::move(espera)), expressao_(LeExpressao(arquivo_), estrutura, caminho)
{
    const QByteArray c = arquivo_.Le(0, TamanhoPagina);
    tamanhoItem_ = Le16(c, PosTamanhoItem);
    tamanhoChave_ = Le16(c, PosTamanhoChave);
    maximo_ = Le16(c, PosMaximo);
    unico_ = c[PosUnico] != 0;
    descendente_ = c[PosDescendente] != 0;
    condicao_ = TextoZ(c, PosCondicao);
    if (tamanhoChave_ < 1 || tamanhoChave_ > 256 || tamanhoItem_ != tamanhoChave_ + 8)
        Falha(QStringLiteral("tamanho de chave %1 e de item %2").arg(tamanhoChave_).arg(tamanhoItem_));
    if (maximo_ < 2 || 2 + (maximo_ + 1) * (tamanhoItem_ + 2) > TamanhoPagina)
        Falha(QStringLiteral("%1 chaves por página").arg(maximo_));
    if (!condicao_.isEmpty())
        Falha(QStringLiteral("condição FOR \"%1\" não suportada").arg(condicao_));
    LePagina(Raiz());
}

void IndiceNtx::Falha(const QString& motivo) const
{
    throw ErroTabela(QStringLiteral("Índice %1 danificado: %2").arg(caminho(), motivo));
}

quint16 IndiceNtx::Versao() const
{
    return Le16(arquivo_.Le(0, 4), PosVersao);
}

qint64 IndiceNtx::Raiz() const
{
    return Le32(arquivo_.Le(0, 8), PosRaiz);
}

IndiceNtx::Pagina IndiceNtx::LePagina(qint64 posicao) const
{
    if (posicao < TamanhoPagina || posicao % TamanhoPagina != 0 || posicao + TamanhoPagina > arquivo_.Tamanho())
        Falha(QStringLiteral("página %1 fora do arquivo").arg(posicao));
    const QByteArray b = arquivo_.Le(posicao, TamanhoPagina);
    Pagina p;
    p.posicao = posicao;
    const int total = Le16(b, 0);
    if (total > maximo_)
        Falha(QStringLiteral("página %1 com %2 chaves").arg(posicao).arg(total));
    for (int i = 0; i <= total; ++i) {
        const int item = Le16(b, 2 + 2 * i);
        if (item < 2 || item + tamanhoItem_ > TamanhoPagina)
            Falha(QStringLiteral("item %1 da página %2 fora dela").arg(i).arg(posicao));
        p.filhos.append(Le32(b, item));
        if (i < total)
            p.entradas.append({b.mid(item + 8, tamanhoChave_), Le32(b, item + 4)});
    }
    return p;
}

void IndiceNtx::GravaPagina(const Pagina& p)
{
    QByteArray b(TamanhoPagina, '\0');
    qToLittleEndian<quint16>(quint16(p.total()), b.data());
    const int inicioItens = 2 + 2 * (maximo_ + 1);
    for (int i = 0; i <= maximo_; ++i) {
        const int item = inicioItens + i * tamanhoItem_;
        qToLittleEndian<quint16>(quint16(item), b.data() + 2 + 2 * i);
        if (i > p.total())
            continue;
        qToLittleEndian<quint32>(p.filhos[i], b.data() + item);
        if (i < p.total()) {
            qToLittleEndian<quint32>(p.entradas[i].registro, b.data() + item + 4);
            b.replace(item + 8, tamanhoChave_, p.entradas[i].chave);
        }
    }
    arquivo_.Grava(p.posicao, b);
}

int IndiceNtx::Compara(const QByteArray& naArvore, const QByteArray& procurada) const
{
    const int n = int(qMin(naArvore.size(), procurada.size()));
    int r = std::memcmp(naArvore.constData(), procurada.constData(), size_t(n));
    if (r == 0 && naArvore.size() < procurada.size())
        r = -1;
    return descendente_ ? -r : r;
}

QByteArray IndiceNtx::Chave(const QByteArray& registro) const
{
    QByteArray chave = expressao_.Avalia(registro).left(tamanhoChave_);
    return chave + QByteArray(tamanhoChave_ - chave.size(), ' ');
}

void IndiceNtx::Empilha(Caminho& caminho, qint64 pagina, int item) const
{
    if (caminho.size() >= ProfundidadeMaxima)
        Falha(QStringLiteral("árvore com mais de %1 níveis").arg(ProfundidadeMaxima));
    for (const Passo& p : caminho) {
        if (p.pagina == pagina)
            Falha(QStringLiteral("página %1 aponta para si mesma ou para uma de cima").arg(pagina));
    }
    caminho.append({pagina, item});
}

void IndiceNtx::DesceEsquerda(Caminho& caminho) const
{
    while (true) {
        const Pagina p = LePagina(caminho.last().pagina);
        const quint32 filho = p.filhos[qMin(caminho.last().item, p.total())];
        if (filho == 0)
            return;
        Empilha(caminho, filho, 0);
    }
}

void IndiceNtx::DesceDireita(Caminho& caminho) const
{
    while (true) {
        const Pagina p = LePagina(caminho.last().pagina);
        const quint32 filho = p.filhos[qMin(caminho.last().item, p.total())];
        if (filho == 0)
            return;
        Empilha(caminho, filho, LePagina(filho).total());
    }
}

std::optional<EntradaNtx> IndiceNtx::EntradaEm(const Caminho& caminho) const
{
    if (caminho.isEmpty())
        return std::nullopt;
    const Pagina p = LePagina(caminho.last().pagina);
    return p.entradas.value(caminho.last().item);
}

std::optional<EntradaNtx> IndiceNtx::Assenta(Caminho& caminho) const
{
    while (!caminho.isEmpty() && caminho.last().item >= LePagina(caminho.last().pagina).total())
        caminho.removeLast();
    return EntradaEm(caminho);
}

std::optional<EntradaNtx> IndiceNtx::AssentaAtras(Caminho& caminho) const
{
    while (!caminho.isEmpty() && caminho.last().item == 0)
        caminho.removeLast();
    if (caminho.isEmpty())
        return std::nullopt;
    caminho.last().item -= 1;
    return EntradaEm(caminho);
}

void IndiceNtx::Avanca(Caminho& caminho) const
{
    caminho.last().item += 1;
    DesceEsquerda(caminho);
}

IndiceNtx::Caminho IndiceNtx::Limite(const QByteArray& chave, bool depois) const
{
    Caminho caminho;
    qint64 pagina = Raiz();
    while (pagina != 0) {
        const Pagina p = LePagina(pagina);
        int i = 0;
        while (i < p.total()) {
            const int c = Compara(p.entradas[i].chave, chave);
            if (depois ? c > 0 : c >= 0)
                break;
            ++i;
        }
        Empilha(caminho, pagina, i);
        pagina = p.filhos[i];
    }
    return caminho;
}

std::optional<IndiceNtx::Caminho> IndiceNtx::Localiza(const EntradaNtx& entrada) const
{
    Caminho caminho = Limite(entrada.chave, false);
    // Equal keys need not be in record order (the back office appends them at its own
    // place), so the whole run of the key is searched.
    auto e = Assenta(caminho);
    while (e && e->chave == entrada.chave) {
        if (e->registro == entrada.registro)
            return caminho;
        Avanca(caminho);
        e = Assenta(caminho);
    }
    return std::nullopt;
}

std::optional<EntradaNtx> IndiceNtx::Primeira() const
{
    const TravaBloqueio trava = Trava();
    Caminho caminho;
    Empilha(caminho, Raiz(), 0);
    DesceEsquerda(caminho);
    return Assenta(caminho);
}

std::optional<EntradaNtx> IndiceNtx::Ultima() const
{
    const TravaBloqueio trava = Trava();
    Caminho caminho;
    const qint64 raiz = Raiz();
    Empilha(caminho, raiz, LePagina(raiz).total());
    DesceDireita(caminho);
    return AssentaAtras(caminho);
}

std::optional<EntradaNtx> IndiceNtx::Proxima(const EntradaNtx& atual) const
{
    const TravaBloqueio trava = Trava();
    auto caminho = Localiza(atual);
    std::optional<EntradaNtx> e;
    if (caminho) {
        // The same key and record held twice would bring the walk back to the first copy
        // for ever; the copies are read as one.
        do {
            Avanca(*caminho);
            e = Assenta(*caminho);
        } while (e && *e == atual);
    } else {
        // Gone meanwhile: the next is the first key after it.
        Caminho depois = Limite(atual.chave, true);
        e = Assenta(depois);
    }
    // Keys out of order would send a walk back where it was, for ever.
    if (e && (Compara(e->chave, atual.chave) < 0 || (!caminho && Compara(e->chave, atual.chave) == 0)))
        Falha(QStringLiteral("chaves fora de ordem"));
    return e;
}

std::optional<EntradaNtx> IndiceNtx::Anterior(const EntradaNtx& atual) const
{
    const TravaBloqueio trava = Trava();
    auto caminho = Localiza(atual);
    std::optional<EntradaNtx> e;
    if (caminho) {
        DesceDireita(*caminho);
        e = AssentaAtras(*caminho);
    } else {
        Caminho antes = Limite(atual.chave, false);
        e = AssentaAtras(antes);
    }
    if (e && (Compara(e->chave, atual.chave) > 0 || (!caminho && Compara(e->chave, atual.chave) == 0)))
        Falha(QStringLiteral("chaves fora de ordem"));
    return e;
}

std::optional<EntradaNtx> IndiceNtx::Busca(const QByteArray& chave, bool suave) const
{
    const TravaBloqueio trava = Trava();
    Caminho caminho = Limite(chave, false);
    const auto e = Assenta(caminho);
    if (!e || suave || Compara(e->chave, chave) == 0)
        return e;
    return std::nullopt;
}

qint64 IndiceNtx::NovaPagina()
{
    // A page freed by a merge is used again first; the list runs through the first child
    // pointer of each free page.
    if (const qint64 livre = LivrePrimeira()) {
        const Pagina p = LePagina(livre);
        QByteArray b(4, '\0');
        qToLittleEndian<quint32>(p.filhos[0], b.data());
        arquivo_.Grava(PosLivre, b);
        return livre;
    }
    const qint64 tamanho = arquivo_.Tamanho();
    return (tamanho + TamanhoPagina - 1) / TamanhoPagina * TamanhoPagina;
}

void IndiceNtx::AtualizaCabecalho(qint64 raiz)
{
    QByteArray b = arquivo_.Le(0, 8);
    qToLittleEndian<quint16>(quint16(Le16(b, PosVersao) + 1), b.data() + PosVersao);
    qToLittleEndian<quint32>(quint32(raiz), b.data() + PosRaiz);
    arquivo_.Grava(0, b);
}

void IndiceNtx::InsereNoCaminho(Caminho caminho, EntradaNtx entrada, qint64 filho)
{
    const Passo passo = caminho.takeLast();
    Pagina p = LePagina(passo.pagina);
    p.entradas.insert(passo.item, entrada);
    p.filhos.insert(passo.item, quint32(filho));
    if (p.total() <= maximo_) {
        GravaPagina(p);
        AtualizaCabecalho(Raiz());
        return;
    }
    // Split: the left half goes to a new page, the middle key up, the right half stays where
    // the parent already points.
    const int meio = p.total() / 2;
    Pagina esquerda;
    esquerda.posicao = NovaPagina();
    esquerda.entradas = p.entradas.mid(0, meio);
    esquerda.filhos = p.filhos.mid(0, meio + 1);
    const EntradaNtx subindo = p.entradas[meio];
    Pagina direita = p;
    direita.entradas = p.entradas.mid(meio + 1);
    direita.filhos = p.filhos.mid(meio + 1);
    GravaPagina(esquerda);
    GravaPagina(direita);
    if (!caminho.isEmpty()) {
        InsereNoCaminho(caminho, subindo, esquerda.posicao);
        return;
    }
    Pagina raiz;
    raiz.posicao = NovaPagina();
    raiz.entradas = {subindo};
    raiz.filhos = {quint32(esquerda.posicao), quint32(direita.posicao)};
    GravaPagina(raiz);
    AtualizaCabecalho(raiz.posicao);
}

void IndiceNtx::Insere(const QByteArray& chave, quint32 registro)
{
    const TravaBloqueio trava = Trava();
    if (unico_) {
        Caminho existente = Limite(chave, false);
        const auto e = Assenta(existente);
        if (e && e->chave == chave)
            return; // a unique index keeps the first record of a key
    }
    InsereNoCaminho(Limite(chave, true), {chave, registro}, 0);
}

void IndiceNtx::Garante(const QByteArray& chave, quint32 registro)
{
    const TravaBloqueio trava = Trava();
    if (Localiza({chave, registro}))
        return;
    if (unico_) {
        Caminho existente = Limite(chave, false);
        const auto e = Assenta(existente);
        if (e && e->chave == chave)
            return;
    }
    InsereNoCaminho(Limite(chave, true), {chave, registro}, 0);
}

void IndiceNtx::Remove(const QByteArray& chave, quint32 registro)
{
    const TravaBloqueio trava = Trava();
    auto caminho = Localiza({chave, registro});
    if (!caminho)
        return;
    const Passo alvo = caminho->last();
    Pagina p = LePagina(alvo.pagina);
    if (p.filhos[alvo.item] == 0) {
        p.entradas.removeAt(alvo.item);
        p.filhos.removeAt(alvo.item);
        Equilibra(*caminho, p);
        return;
    }
    // A key of an inner page is replaced by the one just before it, the last of the leaf
    // below its left side, and that leaf is the page that shrinks.
    Caminho antes = *caminho;
    DesceDireita(antes);
    if (antes.size() > caminho->size()) {
        Pagina folha = LePagina(antes.last().pagina);
        if (folha.total() > 0 && folha.filhos.last() == 0) {
            p.entradas[alvo.item] = folha.entradas.takeLast();
            folha.filhos.removeLast();
            GravaPagina(p);
            Equilibra(antes, folha);
            return;
        }
    }
    // Pages left empty by a program that does not merge them: the subtree left of the key
    // holds no key, so the key goes with it.
    p.entradas.removeAt(alvo.item);
    p.filhos.removeAt(alvo.item);
    Equilibra(*caminho, p);
}

void IndiceNtx::Equilibra(Caminho caminho, Pagina p)
{
    // Below half a page, a page takes a key through its parent from a sibling that can
    // spare one, or else merges with the sibling and the key between them; the parent may
    // then be short in turn. The tree stays as Clipper keeps it: every page but the root at
    // least half full, every leaf at the same depth.
    const int minimo = maximo_ / 2;
    while (caminho.size() > 1 && p.total() < minimo) {
        caminho.removeLast();
        Pagina pai = LePagina(caminho.last().pagina);
        const int i = caminho.last().item;
        if (i > pai.total() || pai.filhos[i] != quint32(p.posicao))
            Falha(QStringLiteral("página %1 fora do lugar").arg(p.posicao));
        std::optional<Pagina> esquerda, direita;
        if (i > 0)
            esquerda = LePagina(pai.filhos[i - 1]);
        if (i < pai.total())
            direita = LePagina(pai.filhos[i + 1]);
        if (esquerda && esquerda->total() > minimo) {
            p.entradas.prepend(pai.entradas[i - 1]);
            p.filhos.prepend(esquerda->filhos.takeLast());
            pai.entradas[i - 1] = esquerda->entradas.takeLast();
            GravaPagina(*esquerda);
            GravaPagina(p);
            p = pai;
            break;
        }
        if (direita && direita->total() > minimo) {
            p.entradas.append(pai.entradas[i]);
            p.filhos.append(direita->filhos.takeFirst());
            pai.entradas[i] = direita->entradas.takeFirst();
            GravaPagina(*direita);
            GravaPagina(p);
            p = pai;
            break;
        }
        if (!esquerda && !direita) {
            // An only child, left so by a program that does not merge: nothing to take from.
            GravaPagina(p);
            p = pai;
            break;
        }
        // The merged page is written before the other one is freed, so a reader that
        // follows the old pointer still finds keys, never a page in the free list.
        Pagina& fica = esquerda ? *esquerda : p;
        Pagina& sai = esquerda ? p : *direita;
        const int separador = esquerda ? i - 1 : i;
        fica.entradas.append(pai.entradas[separador]);
        fica.entradas.append(sai.entradas);
        fica.filhos.append(sai.filhos);
        pai.entradas.removeAt(separador);
        pai.filhos.removeAt(separador + 1);
        GravaPagina(fica);
        LiberaPagina(sai.posicao);
        p = pai;
    }
    if (caminho.size() == 1 && p.total() == 0 && p.filhos[0] != 0) {
        // The root gave its last key to a merge: its only child is the root now.
        AtualizaCabecalho(p.filhos[0]);
        LiberaPagina(p.posicao);
        return;
    }
    GravaPagina(p);
    AtualizaCabecalho(Raiz());
}

void IndiceNtx::LiberaPagina(qint64 posicao)
{
    Pagina livre;
    livre.posicao = posicao;
    livre.filhos = {quint32(LivrePrimeira())};
    GravaPagina(livre);
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(quint32(posicao), b.data());
    arquivo_.Grava(PosLivre, b);
}

qint64 IndiceNtx::LivrePrimeira() const
{
    return Le32(arquivo_.Le(0, PosLivre + 4), PosLivre);
}

TravaBloqueio IndiceNtx::Trava() const
{
    Bloqueia(arquivo_.fd(), deslocamentos::Indice, 1, espera_,
             QStringLiteral("Índice %1 bloqueado por outro usuário.").arg(caminho()), caminho());
    return TravaBloqueio(arquivo_.fd(), deslocamentos::Indice, 1);
}

} // namespace dbf
