#pragma once
// TSwedaST100: the Sweda ST printers over the maker's CONVECF.DLL, which exports the
// Bematech library's functions under "ECF_" with the same arguments and codes. The driver is
// therefore the Bematech one (classBematech.h) over that table, with Sweda's codes and
// texts, the coupon state and the pending Z asked of the library, the library's folder for
// its files, and the SWECF component (ComponenteSwecf.h) for the fiscal-memory reading by
// reductions. Both ports close when the driver is freed.
//
// Lost replies are settled by reading, never by re-sending: the opening and the cancellation
// of a coupon by the coupon state and the COO; a lost adjustment by the first payment not
// yet taken, which the printer refuses with -27 while the adjustment is missing.
#include "devices/bematech/classBematech.h"
#include "devices/sweda/ComponenteSwecf.h"

class TFuncoesConvecf;

class TSwedaST100 : public TBematech {
public:
    TSwedaST100();
    ~TSwedaST100() override;

    // CONVECF.DLL and its port, then SWECF.DLL and its port.
    void CarregaDll() override;

    bool VerificaSerie() override;
    bool ExisteCupomAberto() override;
    bool VerificaReducaoZPendente() override; // True when the query fails

    void RetornaNumeroSerie(QString& texto) override;
    void RetornaVersaoFirmware(QString& texto) override;
    void RetornaDataUltimaReducao(QString& texto) override; // "dd/mm/yyyy", read each time
    void RetornaCRZ(QString& texto) override;
    // The library has neither query: the base's answers (none, 0).
    void RetornaVersaoDll(QString& texto) override { TZuvImp::RetornaVersaoDll(texto); }
    double SubtotalCupomAberto() override { return TZuvImp::SubtotalCupomAberto(); }
    int RetornaGRG() override;
    int RetornaCDC() override;
    int RetornaCCF() override;
    QDate RetornaDataUltimoDocumento() override;
    void RetornaHoraUltimoDocumento(QString& texto) override;

    void ImprimeVinculadoCreditoTroco(const QStringList& linhas) override;

    std::unique_ptr<QStringList> LeituraSimplificadaDataArquivo(const QDate& dataInicial,
                                                                const QDate& dataFinal) override;
    void LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal) override;
    std::unique_ptr<QStringList> LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                   const QString& reducaoFinal) override;
    void LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal) override;
    std::unique_ptr<QStringList> LeituraMemoriaFiscalReducao(const QString& reducaoInicial, const QString& reducaoFinal,
                                                             bool paraArquivo) override;
    // The day files stay unsigned where the library wrote them.
    bool GeraArquivoMFDData(const QDate& dataInicial, const QDate& dataFinal) override;
    bool GeraArquivoCat52(const QString& data) override;
    // The library makes no day files for a COO range: the base's refusal.
    bool GeraArquivoMFDCOO(int tipo, const QString& cooInicial, const QString& cooFinal) override
    {
        return TZuvImp::GeraArquivoMFDCOO(tipo, cooInicial, cooFinal);
    }
    bool GeraSintegra(int mes, const QString& ano) override;

    TFuncoesConvecf& Convecf() const { return *convecf_; }
    TComponenteSwecf& Swecf() { return swecf_; }

protected:
    void AvisaCodigo(int codigo) override;
    std::optional<int> EnviaAberturaCupom(const QByteArray& identificacao) override;
    std::optional<int> EnviaCancelamentoCupom() override;
    std::optional<QString> ArquivoLeituras() override;
    std::optional<bool> FaseDePagamento() override;

private:
    // What the settlements read, silently; none when the printer did not answer.
    std::optional<bool> CupomAberto();
    std::optional<int> Coo();
    // The folder ECF_RetornaPath answers, trimmed; none when the call failed.
    std::optional<QString> PastaBiblioteca();
    // One day's CAT 52 file made by the library and signed where it left it; false after
    // the library's or the signature's message.
    bool GeraCat52Assinado(const QByteArray& arquivoMfd, const QString& data);
    QString PastaArquivosFiscais(const QString& pasta) const;

    TFuncoesConvecf* convecf_;
    TComponenteSwecf swecf_;
    bool explicandoStatus_ = false; // -27 asks the printer through the same check
};
