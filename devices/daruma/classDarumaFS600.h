#pragma once
// TDarumaFS600: the Daruma printers with a memory of fiscal details (FS600, FS700 L/M/H)
// over the same Daruma32.dll. Every operation of TDaruma, plus the MFD counters and dates,
// the Sintegra file the printer makes, the MFD mirrors and the simplified and complete
// fiscal-memory readings. Nothing is cached: each request reads the printer.
//
// The library writes its readings and mirrors into Retorno.txt of the folder it is given
// (the base folder) and its Sintegra file into SINTEGRA.TXT there. Counters raise
// ErroConversao naming the value when the printer answers something not a number, and
// answer 0 (dates an invalid date, texts empty, the additional-memory letter " ") when the
// library refused the query.
#include "devices/daruma/classDaruma.h"

class TDarumaFS600 : public TDaruma {
public:
    TDarumaFS600();

    int RetornaGRG() override;
    int RetornaCDC() override;
    int RetornaNumeroCOO() override;
    int RetornaCCF() override;
    int RetornaGNF() override;
    QDate RetornaDataUltimoDocumento() override;
    void RetornaHoraUltimoDocumento(QString& texto) override;
    void RetornaSubstituicoesProprietario(QString& texto) override;
    void RetornaVersaoFirmware(QString& texto) override;
    void RetornaDataSoftwareBasico(QString& texto) override;
    void RetornaHoraSoftwareBasico(QString& texto) override;
    void RetornaMFAdicional(QString& texto) override;
    void RetornaDataMovimentoUltimaReducao(QString& texto) override;

    bool GeraSintegra(int mes, const QString& ano) override;
    bool GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal) override;
    bool GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal) override;

    std::unique_ptr<QStringList> LeituraSimplificadaDataArquivo(const QDate& dataInicial,
                                                                const QDate& dataFinal) override;
    void LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal) override;
    std::unique_ptr<QStringList> LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                   const QString& reducaoFinal) override;
    void LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal) override;
    std::unique_ptr<QStringList> LeituraCompletaDataArquivo(const QDate& dataInicial, const QDate& dataFinal) override;
    void LeituraCompletaData(const QDate& dataInicial, const QDate& dataFinal) override;
    std::unique_ptr<QStringList> LeituraCompletaReducaoArquivo(const QString& reducaoInicial,
                                                               const QString& reducaoFinal) override;
    void LeituraCompletaReducao(const QString& reducaoInicial, const QString& reducaoFinal) override;

private:
    // One index of Daruma_FIMFD_RetornaInformacao; none when the library refused it.
    std::optional<QString> Informacao(const char* indice, int tamanho);
    int Contador(const char* indice, int tamanho, const char* nome);
    // The library's folder set to the base folder, then the reading's kind ("1" complete).
    bool PreparaLeitura(bool completa);
    std::unique_ptr<QStringList> LeituraEmArquivo(bool completa, const std::function<std::optional<int>()>& chamada);
    void LeituraImpressa(bool completa, const std::function<std::optional<int>()>& chamada);
    bool GeraEspelho(const QString& arquivo, const std::function<std::optional<int>()>& download);
};
