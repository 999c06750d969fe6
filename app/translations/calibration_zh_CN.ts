<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CalibrationChannels</name>
    <message>
        <source>Water Temp</source>
        <translation>水温</translation>
    </message>
    <message>
        <source>Oil pressure</source>
        <translation>油压</translation>
    </message>
    <message>
        <source>Fuel level</source>
        <translation>液位</translation>
    </message>
    <message>
        <source>Battery Volt</source>
        <translation>电池电压</translation>
    </message>
    <message>
        <source>Charge Volt</source>
        <translation>充电机</translation>
    </message>
    <message>
        <source>Mains Volt</source>
        <translation>市电电压</translation>
    </message>
    <message>
        <source>Gens Volt</source>
        <translation>发电电压</translation>
    </message>
    <message>
        <source>Load Current</source>
        <translation>负载电流</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>发动机</translation>
    </message>
    <message>
        <source>volts</source>
        <translation>伏</translation>
    </message>
    <message>
        <source>amperes</source>
        <translation>安</translation>
    </message>
    <message>
        <source>tenths of a volt</source>
        <translation>0.1 伏</translation>
    </message>
    <message>
        <source>tenths of the reading shown</source>
        <translation>显示读数的十分之一</translation>
    </message>
</context>
<context>
    <name>CalibrationMessages</name>
    <message>
        <source>Warn</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>voltage can&apos;t be 0!</source>
        <translation>电压不能为0！</translation>
    </message>
    <message>
        <source>The error margin is too big,Can&apos;t adjust!</source>
        <translation>误差太大，不能整定！</translation>
    </message>
    <message>
        <source>%1: the true value &quot;%2&quot; is not a number. Nothing was written.</source>
        <extracomment>%1 names the channel (&quot;Gens Volt Ub&quot;), %2 is what the user typed</extracomment>
        <translation>%1：真实值“%2”不是数字，未写入。</translation>
    </message>
    <message>
        <source>%1: the true value &quot;%2&quot; is too large. Nothing was written.</source>
        <extracomment>%1 names the channel (&quot;Gens Volt Ub&quot;), %2 is what the user typed</extracomment>
        <translation>%1：真实值“%2”太大，未写入。</translation>
    </message>
    <message>
        <source>%1: the controller did not acknowledge the new coefficient %2 (%3). The channel may still be calibrated as before; set it again once the controller answers.</source>
        <extracomment>%1 names the channel (&quot;Gens Volt Ub&quot;), %2 is the new coefficient, %3 what came back instead of the echo</extracomment>
        <translation>%1：控制器未确认新系数 %2（%3）。该通道可能仍按原校准工作；请在控制器应答后重新设置。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 names the channel (&quot;Engine Battery Volt&quot;), %2 &quot;did you mean 241 (tenths of a volt)?&quot;</extracomment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>did you mean %1 (%2)?</source>
        <extracomment>%1 is the value, %2 its unit in words (&quot;tenths of a volt&quot;)</extracomment>
        <translation>是否应输入 %1（单位：%2）？</translation>
    </message>
</context>
<context>
    <name>qdx::AdjustPage</name>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Set All</source>
        <translation>设置全部</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>设置默认</translation>
    </message>
    <message>
        <source>Com State:</source>
        <translation>通讯状态：</translation>
    </message>
    <message>
        <source>The true value in %1</source>
        <translation>真实值，单位：%1</translation>
    </message>
</context>
</TS>
