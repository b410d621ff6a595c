#pragma once
// The whole state of the simulated fiscal printer. It is maker-neutral: widths, codes and
// layouts belong to the maker adapters. Amounts are integer cents, so totals never drift.
// Every struct lists its fields once in Visita(), which both the JSON writer and the
// strict reader walk, so a field added here is persisted without further edits.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>

namespace simecf {

constexpr int kNumAliquotas = 16;
constexpr int kNumNaoFiscais = 9;

struct Identidade {
    QString serie;            // as the printer reports it
    QString numeroEcf;        // "001"
    QString firmware;         // short firmware version
    QString firmwareMfd;      // MFD firmware version
    QString versaoBiblioteca; // version of the maker library standing in
    int cro = 1;              // interventions
    int substituicoes = 0;    // owner substitutions
    QDateTime gravacaoUsuario;
    QDateTime gravacaoSoftwareBasico;
    QString mfAdicional; // one letter, or blank
    bool trunca = false; // truncates instead of rounding item totals
    int colunas = 48;    // characters a printed line holds before it wraps

    template <class V> void Visita(V& v)
    {
        v("serie", serie), v("numeroEcf", numeroEcf), v("firmware", firmware), v("firmwareMfd", firmwareMfd);
        v("versaoBiblioteca", versaoBiblioteca), v("cro", cro), v("substituicoes", substituicoes);
        v("gravacaoUsuario", gravacaoUsuario), v("gravacaoSoftwareBasico", gravacaoSoftwareBasico);
        v("mfAdicional", mfAdicional), v("trunca", trunca), v("colunas", colunas);
    }
};

// Programmed tax rate: 4 digits ("1800"), ICMS or ISS.
struct Aliquota {
    QString percentual;
    bool iss = false;

    template <class V> void Visita(V& v) { v("percentual", percentual), v("iss", iss); }
};

// Printer time: a fixed instant (tests) or the host clock, plus an offset.
struct RelogioEcf {
    QDateTime fixo;
    qint64 deslocamentoSegundos = 0;
    bool horarioVerao = false;
    bool trocaVeraoPendente = false; // asked while the day had movement: applied at the next Z
    // The time each command takes, as a real printer takes its time to print: a fixed clock
    // moves on by it as the command arrives, before it runs (whole seconds: the file keeps
    // no less).
    int segundosPorComando = 0;

    template <class V> void Visita(V& v)
    {
        v("fixo", fixo), v("deslocamentoSegundos", deslocamentoSegundos);
        v("horarioVerao", horarioVerao), v("trocaVeraoPendente", trocaVeraoPendente);
        v("segundosPorComando", segundosPorComando);
    }
};

// Totals of the fiscal day, cleared by the Z reduction.
struct TotaisDia {
    QList<qint64> aliquotas = QList<qint64>(kNumAliquotas, 0);
    qint64 isento = 0, naoIncidencia = 0, substituicao = 0;
    qint64 cancelamentos = 0, descontos = 0, acrescimos = 0;
    QList<qint64> naoFiscais = QList<qint64>(kNumNaoFiscais, 0);
    qint64 sangrias = 0, suprimentos = 0;
    QList<qint64> formas; // parallel to Estado::formas

    template <class V> void Visita(V& v)
    {
        v("aliquotas", aliquotas), v("isento", isento), v("naoIncidencia", naoIncidencia);
        v("substituicao", substituicao), v("cancelamentos", cancelamentos), v("descontos", descontos);
        v("acrescimos", acrescimos), v("naoFiscais", naoFiscais), v("sangrias", sangrias);
        v("suprimentos", suprimentos), v("formas", formas);
    }
};

struct Item {
    int numero = 0;
    QString codigo, descricao, unidade;
    QString aliquota;         // "01".."16", "FF", "II", "NN" (or the ISS letters "SF", "SI", "SN")
    qint64 quantidadeMil = 0; // quantity x 1000
    qint64 precoCentesimos = 0;
    qint64 bruto = 0, desconto = 0, acrescimo = 0;
    bool cancelado = false;

    qint64 Liquido() const { return bruto - desconto + acrescimo; }
    template <class V> void Visita(V& v)
    {
        v("numero", numero), v("codigo", codigo), v("descricao", descricao), v("unidade", unidade);
        v("aliquota", aliquota), v("quantidadeMil", quantidadeMil), v("precoCentesimos", precoCentesimos);
        v("bruto", bruto), v("desconto", desconto), v("acrescimo", acrescimo), v("cancelado", cancelado);
    }
};

struct Pagamento {
    QString forma;
    qint64 valor = 0;
    qint64 vinculado = 0; // already covered by linked vouchers

    template <class V> void Visita(V& v) { v("forma", forma), v("valor", valor), v("vinculado", vinculado); }
};

// A coupon (or non-fiscal receipt) that takes payments. Phases: "itens", "pagamento", "pago", "fechado".
struct Cupom {
    int coo = 0, ccf = 0;
    QString tipo = "cupom"; // "cupom" or "recebimento"
    QString consumidor;
    QString fase = "itens";
    QList<Item> itens;
    qint64 ajuste = 0; // + surcharge, - discount on the subtotal
    QList<Pagamento> pagamentos;
    bool cancelado = false;
    QString mensagem; // the closing message, for a maker that gives it before the close

    qint64 Subtotal() const;
    qint64 Total() const { return Subtotal() + ajuste; }
    qint64 Pago() const;
    template <class V> void Visita(V& v)
    {
        v("coo", coo), v("ccf", ccf), v("tipo", tipo), v("consumidor", consumidor), v("fase", fase);
        v("itens", itens), v("ajuste", ajuste), v("pagamentos", pagamentos), v("cancelado", cancelado);
        v("mensagem", mensagem);
    }
};

// An item of a closed coupon as the printer's Sintegra records want it: the tax code it was
// sold under already resolved, so a rate table changed later does not rewrite past sales.
struct ItemVendido {
    int numero = 0;
    QString codigo;
    QString situacao; // "1800" (a programmed rate), "F", "I" or "N"
    qint64 quantidadeMil = 0;
    qint64 valor = 0;     // net of the item's own discount and surcharge
    int aliquotaIcms = 0; // rate x 100 when the item bears ICMS, else 0

    qint64 Base() const { return aliquotaIcms > 0 ? valor : 0; }
    qint64 Icms() const { return (valor * aliquotaIcms + 5000) / 10000; }
    template <class V> void Visita(V& v)
    {
        v("numero", numero), v("codigo", codigo), v("situacao", situacao), v("quantidadeMil", quantidadeMil);
        v("valor", valor), v("aliquotaIcms", aliquotaIcms);
    }
    bool operator==(const ItemVendido&) const = default;
};

// A document as the journal (MFD) keeps it; the paper roll is their lines in order. A fiscal
// coupon that closed and stands carries its items: they live in the journal, written once,
// and not in the state file rewritten by every call, so a long day costs no more per coupon.
struct Documento {
    int coo = 0;
    QString tipo; // "CF", "CNF", "CDC", "RG", "LX", "RZ", "LMF", "CANC"
    QDateTime emissao;
    QDate movimento;
    QStringList linhas;
    QList<ItemVendido> itens;

    template <class V> void Visita(V& v)
    {
        v("coo", coo), v("tipo", tipo), v("emissao", emissao), v("movimento", movimento), v("linhas", linhas);
        v("itens", itens);
    }
    bool operator==(const Documento&) const = default;
};

// One fiscal-memory record, written by each Z reduction.
struct RegistroZ {
    int crz = 0, coo = 0, cro = 0;
    QDate movimento;
    QDateTime emissao;
    qint64 grandeTotal = 0;
    TotaisDia totais;

    template <class V> void Visita(V& v)
    {
        v("crz", crz), v("coo", coo), v("cro", cro), v("movimento", movimento), v("emissao", emissao);
        v("grandeTotal", grandeTotal), v("totais", totais);
    }
};

// A deterministic fault rule: after `pular` matching calls, it fires `vezes` times (-1: always).
// Effects: "semResposta" (not executed, no answer), "respostaPerdida" (executed, answer lost),
// "recusa" (refused with `codigo`), "desliga" (power fails: every call fails until power
// returns), "naoNumerico" (the reply's digits come back as letters), "segura" (held before it
// runs) and "seguraDepois" (ran, its answer held): a held command waits, with the state
// unlocked, until "<state file>.libera" exists, naming itself in "<state file>.segura".
struct Falha {
    QString comando = "*"; // the adapter's command name, or "*"
    int pular = 0;
    int vezes = 1;
    QString efeito;
    int codigo = -1;

    template <class V> void Visita(V& v)
    {
        v("comando", comando), v("pular", pular), v("vezes", vezes), v("efeito", efeito), v("codigo", codigo);
    }
};

// A cheque the printer filled in.
struct Cheque {
    QString banco;
    qint64 valor = 0;
    QString favorecido, cidade, mensagem;
    QDate data;

    template <class V> void Visita(V& v)
    {
        v("banco", banco), v("valor", valor), v("favorecido", favorecido), v("cidade", cidade);
        v("mensagem", mensagem), v("data", data);
    }
};

// The checkout scale beside the till, as the scale stand-ins read it.
struct BalancaSimulada {
    qint64 gramas = 0;
    QString estado;                                 // "" a weight; "I" unstable, "N" negative, "S" above capacity
    int status = 1;                                 // the status code of the reading (0, 3 and 4: no weight)
    QString nome = QStringLiteral("TOLEDO 9094CS"); // characters 12-13 name the reading kind
    bool portaAberta = false;

    template <class V> void Visita(V& v)
    {
        v("gramas", gramas), v("estado", estado), v("status", status), v("nome", nome), v("portaAberta", portaAberta);
    }
};

// The separate cheque printer: the port open now ("" closed) and the banks it has a layout for.
struct ImpressoraChequeSimulada {
    QString porta;
    QStringList bancos{QStringLiteral("001"), QStringLiteral("033"), QStringLiteral("104"), QStringLiteral("237"),
                       QStringLiteral("341"), QStringLiteral("399"), QStringLiteral("745")};

    template <class V> void Visita(V& v) { v("porta", porta), v("bancos", bancos); }
};

// The checkout bar-code scanner: the port it was opened on (0 none) and whether it reads.
struct ScannerSimulado {
    int porta = 0;
    bool habilitado = false;

    template <class V> void Visita(V& v) { v("porta", porta), v("habilitado", habilitado); }
};

struct Status {
    int ack = 6, st1 = 0, st2 = 0;
    template <class V> void Visita(V& v) { v("ack", ack), v("st1", st1), v("st2", st2); }
};

// The state file's format. A file of an older format loads with the fields it lacks at their
// defaults, so a field added here does not strand the printers already in use.
constexpr int kVersaoEstado = 6;

struct Estado {
    int versao = kVersaoEstado;
    Identidade identidade;
    RelogioEcf relogio;
    QList<Aliquota> aliquotas; // up to 16, index 1 = "01"
    QStringList formas;        // payment-form names
    QStringList naoFiscais;    // 9 non-fiscal totalizer names, index 1 = "01"

    // COO numbers every document. GNF counts the non-fiscal ones (receipts, cash in and out,
    // linked vouchers, management reports), GRG the reports and CDC the vouchers among them;
    // the readings and the Z are fiscal documents and take a COO only.
    int coo = 0, ccf = 0, gnf = 0, grg = 0, cdc = 0, crz = 0;
    qint64 grandeTotal = 0;
    TotaisDia dia;
    QDate movimento; // null: no movement since the last Z

    std::optional<Cupom> cupom;       // the coupon or receipt open now
    std::optional<Cupom> ultimoCupom; // the last closed one (for its cancellation and vouchers)
    QString docAberto;                // "", "CDC", "RG" or "CNF": a non-fiscal document left open
    QString descricaoPendente;        // long description and unit given before the next item
    QString unidadePendente;
    int ultimoDocumentoCoo = 0; // COO of the last document of any kind

    QList<Documento> documentos; // the journal; the paper roll is its lines
    QList<Cheque> cheques;       // every cheque printed, in order
    QList<RegistroZ> memoriaFiscal;
    int capacidadeMemoria = 2000;

    QString papel = "ok";       // "ok", "pouco", "fim"
    int linhasAteFimPapel = -1; // -1: endless roll
    bool gavetaAberta = false;
    int ocupado = 0; // calls still answered "busy" (no answer)
    bool desligada = false;
    bool modoArquivoRetorno = false;
    QString ultimaResposta; // what the reply file holds in reply-file mode
    Status ultimoStatus;
    Status forcaStatus{0, 0, 0}; // ack != 0 replaces the ACK; st1/st2 bits are added
    QList<Falha> falhas;
    BalancaSimulada balanca;
    ImpressoraChequeSimulada impressoraCheque;
    ScannerSimulado scanner;

    template <class V> void Visita(V& v)
    {
        v("versao", versao), v("identidade", identidade), v("relogio", relogio), v("aliquotas", aliquotas);
        v("formas", formas), v("naoFiscais", naoFiscais), v("coo", coo), v("ccf", ccf), v("gnf", gnf);
        v("grg", grg), v("cdc", cdc), v("crz", crz), v("grandeTotal", grandeTotal), v("dia", dia);
        v("movimento", movimento), v("cupom", cupom), v("ultimoCupom", ultimoCupom), v("docAberto", docAberto);
        v("descricaoPendente", descricaoPendente), v("unidadePendente", unidadePendente);
        v("ultimoDocumentoCoo", ultimoDocumentoCoo);
        v("documentos", documentos), v("cheques", cheques), v("memoriaFiscal", memoriaFiscal),
            v("capacidadeMemoria", capacidadeMemoria);
        v("papel", papel), v("linhasAteFimPapel", linhasAteFimPapel), v("gavetaAberta", gavetaAberta);
        v("ocupado", ocupado), v("desligada", desligada), v("modoArquivoRetorno", modoArquivoRetorno);
        v("ultimaResposta", ultimaResposta), v("ultimoStatus", ultimoStatus), v("forcaStatus", forcaStatus);
        v("falhas", falhas), v("balanca", balanca), v("impressoraCheque", impressoraCheque), v("scanner", scanner);
    }

    QStringList Papel() const; // every printed line, in order
};

// A fresh printer: identity, 16-slot rate table with 5 rates (03 and 04 ISS), the usual
// payment forms and 9 non-fiscal totalizers, no documents.
Estado EstadoInicial();

// Programs the payment forms; the day's total of a form that stays (same name) is kept, so a
// table fixed in the middle of the day, even of a coupon, keeps its totals consistent.
void ProgramaFormas(Estado& e, const QStringList& nomes);

} // namespace simecf
