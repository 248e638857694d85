#pragma once
// The remark a deal gets when a property is turned into it: the property's
// remark with the property's details that the deal takes over. Texts are Big5.
#include <string>

// The property's details that a sale keeps in the deal's remark.
struct SaleOtherData {
  std::string key{}, checkDate{}, checkId{}, ownerAddress{}, ownerCompany{}, contact{};
};

// remark + "\r\n成交其他資料", then one line per detail that is not blank:
// "\r\n鎖匙: ", "\r\n查冊日: ", "\r\n查冊編號: ", "\r\n地址: ", "\r\n公司: "
// with the trimmed text, and "\r\n聯絡人: " with the contact as typed.
std::string saleConversionRemark(const std::string& remark, const SaleOtherData& other);

// The remark alone when the key is blank; otherwise the remark straight on
// (no line break) with "出租其他資料\r\n鎖匙: " and the trimmed key.
std::string rentConversionRemark(const std::string& remark, const std::string& key);
